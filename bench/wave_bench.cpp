// The heaviest wave the game can bring: Dark Lair's boss stage under hundreds of lure charges,
// about 4,000 enemies in one spawn. Measures the spawn frame (creation, set-up and spacing)
// and a steady battle frame with the whole wave on the field.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "battlefield/default_enemy.h"
#include "platform/game.h"
#include "platform/headless/headless.h"
#include "rooms.h"

namespace tamsovar {
namespace {

constexpr double lures = 331;  // 26 + 12 x 331 = 3,998 enemies with the boss

const asset_store& content() {
  static const asset_store* a = [] {
    auto* s = new asset_store;
    std::vector<asset_error> faults;
    load_assets(*s, TAMSOVAR_ASSET_DIR, faults);
    return s;
  }();
  return *a;
}

struct battle_room {
  headless_platform platform;
  std::unique_ptr<game> g;
  battle_room() {
    const auto dir = std::filesystem::temp_directory_path() / "tamsovar-wave-bench";
    std::filesystem::create_directories(dir);
    g = std::make_unique<game>(content(), platform.services(), dir);
    g->start_seed = 3;
    g->screen.enabled = false;
    install_game(*g);
    g->start(first_room);
    g->room_goto("rm_maingame");
    g->store.current_area = "Dark Lair";
    g->store.current_stage = 100;
    g->store.active_lures = lures;
    g->store.hp = g->store.maxhp = 1e12;  // the Knight outlasts the measurement
    g->store.attack_damage = 1;
  }
  // Steps to the frame before the spawn.
  void to_spawn() {
    for (int i = 0; i < 149; ++i) g->frame();
  }
};

void BM_wave_spawn_frame(benchmark::State& state) {
  int enemies = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto room = std::make_unique<battle_room>();
    room->to_spawn();
    state.ResumeTiming();
    room->g->frame();
    state.PauseTiming();
    enemies = room->g->instances.count<default_enemy>();
    room.reset();
    state.ResumeTiming();
  }
  state.counters["enemies"] = enemies;
}
BENCHMARK(BM_wave_spawn_frame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_wave_steady_frame(benchmark::State& state) {
  battle_room room;
  room.to_spawn();
  for (int i = 0; i < 300; ++i) room.g->frame();  // the wave is out and the front line fights
  for (auto _ : state) room.g->frame();
  state.counters["enemies"] = room.g->instances.count<default_enemy>();
  state.counters["instances"] = static_cast<double>(room.g->instances.size());
}
BENCHMARK(BM_wave_steady_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tamsovar

// A late-area battle under a pile of lure charges: Deaths Hollow at stage 84 with 200 charges
// brings 4,027 enemies in one spawn, a mix of melee, shooters, slowers and poisoners.
// Measures the spawn frame, and steady frames with the whole wave on the field, both while
// the Knight fights the front line and while he runs (every enemy scrolls).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "battlefield/default_enemy.h"
#include "battlefield/enemy_attacks.h"
#include "platform/game.h"
#include "platform/headless/headless.h"
#include "rooms.h"
#include "run/hud.h"
#include "run/player.h"

namespace tamsovar {
namespace {

const asset_store& content() {
  static const asset_store* a = [] {
    auto* s = new asset_store;
    std::vector<asset_error> faults;
    load_assets(*s, TAMSOVAR_ASSET_DIR, faults);
    return s;
  }();
  return *a;
}

struct late_battle {
  headless_platform platform;
  std::unique_ptr<game> g;
  late_battle() {
    const auto dir = std::filesystem::temp_directory_path() / "tamsovar-battle-bench";
    std::filesystem::create_directories(dir);
    g = std::make_unique<game>(content(), platform.services(), dir);
    g->start_seed = 5;
    g->screen.enabled = false;
    install_game(*g);
    g->start("rm_maingame");  // the game-start sequence resets the record: set it up after
    auto& s = g->store;
    s.current_stage = 84;
    s.current_area = "Deaths Hollow";
    s.enemy_base_level = 150;
    s.active_lures = 200;
    s.hp = s.maxhp = 1e12;  // he outlasts the measurement
    s.regen = 1;
    s.critical_chance = 20, s.lifesteal_chance = 20;
    g->room_goto("rm_maingame");
  }
  void to_spawn() {
    for (int i = 0; i < 149; ++i) g->frame();
  }
};

void BM_battle_spawn_frame(benchmark::State& state) {
  int enemies = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto b = std::make_unique<late_battle>();
    b->to_spawn();
    state.ResumeTiming();
    b->g->frame();
    state.PauseTiming();
    enemies = b->g->instances.count<default_enemy>();
    b.reset();
    state.ResumeTiming();
  }
  state.counters["enemies"] = enemies;
}
BENCHMARK(BM_battle_spawn_frame)->Unit(benchmark::kMillisecond)->Iterations(10);

// The front line is in reach: he swings, enemies charge and release slashes and projectiles.
void BM_battle_steady_fighting(benchmark::State& state) {
  late_battle b;
  b.to_spawn();
  for (int i = 0; i < 400; ++i) b.g->frame();
  int fighting = 0, frames = 0;
  for (auto _ : state) {
    b.g->frame();
    fighting += b.g->instances.first<hud>()->current_speed == 0;
    ++frames;
  }
  state.counters["enemies"] = b.g->instances.count<default_enemy>();
  state.counters["attacks"] = b.g->instances.count<enemy_hit>();
  state.counters["fighting_share"] = frames ? static_cast<double>(fighting) / frames : 0;
}
BENCHMARK(BM_battle_steady_fighting)->Unit(benchmark::kMicrosecond);

// Nothing in reach: the whole wave scrolls towards him every frame.
void BM_battle_steady_running(benchmark::State& state) {
  late_battle b;
  b.to_spawn();
  b.g->frame();
  b.g->instances.for_each<default_enemy>([](default_enemy& e) { e.x += 2000; });
  for (int i = 0; i < 10; ++i) b.g->frame();
  for (auto _ : state) {
    b.g->frame();
    if (b.g->instances.first<player>()->mode != "run")  // keep the field out of reach
      b.g->instances.for_each<default_enemy>([](default_enemy& e) { e.x += 1000; });
  }
  state.counters["enemies"] = b.g->instances.count<default_enemy>();
}
BENCHMARK(BM_battle_steady_running)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tamsovar

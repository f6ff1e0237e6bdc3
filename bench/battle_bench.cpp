// A late-area battle under a pile of lure charges: Deaths Hollow at stage 84 with 200 charges
// brings 4,027 enemies in one spawn, a mix of melee, shooters, slowers and poisoners.
// Measures the spawn frame, and steady frames with the whole wave on the field, both while
// the Knight fights the front line and while he runs (every enemy scrolls).
#include <benchmark/benchmark.h>

#include "battlefield/default_enemy.h"
#include "battlefield/enemy_attacks.h"
#include "big_wave.h"
#include "run/hud.h"
#include "run/player.h"

namespace tamsovar {
namespace {

// Deaths Hollow at stage 84 under 200 charges: 4,027 enemies.
const bench::wave_setup deaths_hollow{"Deaths Hollow", 84, 200, 150, 5};

// He hits back while they fight, so lifesteal and crits are in the measured frames.
std::unique_ptr<bench::big_wave> late_battle() {
  auto b = std::make_unique<bench::big_wave>(deaths_hollow);
  auto& s = b->g->store;
  s.regen = 1;
  s.critical_chance = 20, s.lifesteal_chance = 20;
  return b;
}

void BM_battle_spawn_frame(benchmark::State& state) {
  int enemies = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto b = late_battle();
    b->to_spawn();
    state.ResumeTiming();
    b->spawn_frame();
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
  auto owned = late_battle();
  auto& b = *owned;
  b.to_spawn();
  b.spawn_frame();
  for (int i = 0; i < 399; ++i) b.g->frame();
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
  auto owned = late_battle();
  auto& b = *owned;
  b.to_spawn();
  b.spawn_frame();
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

// The heaviest wave the game can bring: Dark Lair's boss stage under hundreds of lure charges,
// about 4,000 enemies in one spawn. Measures the spawn frame (creation, set-up and spacing)
// and a steady battle frame with the whole wave on the field.
#include <benchmark/benchmark.h>

#include "battlefield/default_enemy.h"
#include "big_wave.h"
#include "feel/feel.h"
#include "state/store.h"

#include <cmath>

namespace tamsovar {
namespace {

// Dark Lair's boss stage: 26 + 12 x 331 = 3,998 enemies with the boss.
const bench::wave_setup dark_lair{"Dark Lair", 100, 331, 0, 3};

// Kept out of line so a profiler can single out the measured part (callgrind's
// --toggle-collect=*measured_spawn*).
[[gnu::noinline]] void measured_spawn(bench::big_wave& room) { room.spawn_frame(); }

void BM_wave_spawn_frame(benchmark::State& state) {
  int enemies = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto room = std::make_unique<bench::big_wave>(dark_lair);
    room->g->store.attack_damage = 1;
    room->to_spawn();
    state.ResumeTiming();
    measured_spawn(*room);
    state.PauseTiming();
    enemies = room->g->instances.count<default_enemy>();
    room.reset();
    state.ResumeTiming();
  }
  state.counters["enemies"] = enemies;
}
BENCHMARK(BM_wave_spawn_frame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_wave_steady_frame(benchmark::State& state) {
  bench::big_wave room(dark_lair);
  room.g->store.attack_damage = 1;  // the front line holds through the measurement
  room.to_spawn();
  room.spawn_frame();
  for (int i = 0; i < 299; ++i) room.g->frame();  // the wave is out and the front line fights
  for (auto _ : state) room.g->frame();
  state.counters["enemies"] = room.g->instances.count<default_enemy>();
  state.counters["instances"] = static_cast<double>(room.g->instances.size());
}
BENCHMARK(BM_wave_steady_frame)->Unit(benchmark::kMicrosecond);

// The same steady frame with the wave's size as the argument (26 + 12 x lures enemies): the
// frame's cost must grow in step with the field, 16,000 at most 4.4 times 4,000.
void BM_wave_steady_frame_sized(benchmark::State& state) {
  bench::wave_setup w = dark_lair;
  w.lures = std::round((static_cast<double>(state.range(0)) - 26) / 12);
  bench::big_wave room(w);
  room.g->store.attack_damage = 1;
  room.to_spawn();
  room.spawn_frame();
  for (int i = 0; i < 299; ++i) room.g->frame();
  for (auto _ : state) room.g->frame();
  const double enemies = room.g->instances.count<default_enemy>();
  state.counters["enemies"] = enemies;
  state.counters["ns_per_enemy"] = benchmark::Counter(enemies * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The steady 4,000-enemy frame with its draw list built (1) and without (0): the difference is
// the draw list's CPU. Only what lies on the screen becomes quads. 2 draws it with the
// presentation layer over it, as the game does.
void BM_wave_drawn_frame(benchmark::State& state) {
  bench::big_wave room(dark_lair);
  if (state.range(0) == 2) install_feel(*room.g);
  room.g->store.attack_damage = 1;
  room.to_spawn();
  room.spawn_frame();
  for (int i = 0; i < 299; ++i) room.g->frame();
  room.g->screen.enabled = state.range(0) != 0;
  for (auto _ : state) room.g->frame();
  state.counters["quads"] = static_cast<double>(room.g->screen.quad_count());
  state.counters["draw_calls"] = static_cast<double>(room.g->screen.batches().size());
}
BENCHMARK(BM_wave_drawn_frame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The drawn 4,000-enemy frame while the wave falls, 60 enemies a frame, without (0) and
// with (1) the presentation layer: every kill pays its gold, and the coins it makes merge.
void BM_wave_falling_drawn_frame(benchmark::State& state) {
  bench::big_wave room(dark_lair);
  if (state.range(0) != 0) install_feel(*room.g);
  room.g->store.attack_damage = 1;
  room.to_spawn();
  room.spawn_frame();
  for (int i = 0; i < 299; ++i) room.g->frame();
  room.g->screen.enabled = true;
  for (auto _ : state) {
    int felled = 0;
    room.g->instances.for_each<default_enemy>([&](default_enemy& e) {
      if (felled < 60 && e.hp > 0) e.hp = 0, ++felled;
    });
    room.g->frame();
  }
  state.counters["enemies"] = room.g->instances.count<default_enemy>();
  state.counters["quads"] = static_cast<double>(room.g->screen.quad_count());
}
BENCHMARK(BM_wave_falling_drawn_frame)->Arg(0)->Arg(1)->Iterations(50)->Unit(benchmark::kMicrosecond);

// 64,000 and 250,000 (the most one wave brings, max_wave_enemies) show where the field stops
// fitting the caches and what the largest wave costs.
BENCHMARK(BM_wave_steady_frame_sized)->Arg(4000)->Arg(16000)->Arg(64000)->Arg(250000)->Unit(benchmark::kMicrosecond);

// A player's heavy wave: 300 lures in Grim Graveyard, stage 33 (18 + 14 x 300 = 4,218
// enemies), without (0) and with (1) the draw list.
void BM_wave_graveyard_300_lures(benchmark::State& state) {
  bench::big_wave room({"Grim Graveyard", 33, 300, 0, 3});
  room.g->store.attack_damage = 1;
  room.to_spawn();
  room.spawn_frame();
  for (int i = 0; i < 299; ++i) room.g->frame();
  room.g->screen.enabled = state.range(0) != 0;
  for (auto _ : state) room.g->frame();
  state.counters["enemies"] = room.g->instances.count<default_enemy>();
}
BENCHMARK(BM_wave_graveyard_300_lures)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tamsovar

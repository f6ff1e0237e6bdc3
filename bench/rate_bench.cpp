// Headless frame rate: an ordinary battle, stage after stage, with the game's own auto toggles
// taking every level-up, gold upgrade, guardian and event, and a Knight sturdy enough to
// outlast the measured frames; and, for the old figure, the level-up screen a battle with
// nobody playing stops at (500 scraps of confetti falling over a paused field).
// Saves go to a scratch folder, through the writer thread where the build has one, as the
// game's own headless runs do.
//
// Each repetition plays the same frames from a fresh game: the figure is frames per second
// (and how many times real time at 60 frames a second), min/median/max over repetitions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "big_wave.h"
#include "platform/game.h"
#include "platform/headless/headless.h"
#include "rooms.h"
#include "run/hud.h"

namespace tamsovar {
namespace {

// As the game's main does: saves are written off the frame's thread (older builds have no
// writer thread; they write on the frame's, and this does nothing).
template <class G>
void saves_off_the_frame(G& g) {
  if constexpr (requires { g.storage.writer().set_threaded(true); }) g.storage.writer().set_threaded(true);
}

struct rate_game {
  headless_platform platform;
  std::unique_ptr<game> g;
  std::filesystem::path dir;
  rate_game(bool battle, uint64_t seed) {
    dir = std::filesystem::temp_directory_path() / "tamsovar-rate-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    g = std::make_unique<game>(bench::content(), platform.services(), dir);
    g->start_seed = seed;
    g->screen.enabled = false;
    saves_off_the_frame(*g);
    install_game(*g);
    g->start(first_room);  // the game-start sequence resets the record: set it up after
    auto& s = g->store;
    s.story_scene = 1, s.tutorial = 7;  // a player past the story and the lessons
    if (battle) {
      s.auto_perk = s.auto_upgrade = s.auto_guardian = s.auto_event = 1;
      s.hp = s.maxhp = 100000;
      s.attack_damage = 20;
      s.regen = 5;
    }
    g->room_goto("rm_maingame");
  }
  ~rate_game() {
    g.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

constexpr int frames_per_iteration = 1000;

void rate_counters(benchmark::State& state, double frames) {
  state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["times_real_time"] = benchmark::Counter(frames / frames_per_second, benchmark::Counter::kIsRate);
}

// 150 iterations of 1,000 frames: the first 150,000 frames of the battle, stages 1 to about 50.
void BM_rate_ordinary_battle(benchmark::State& state) {
  rate_game r(true, 1);  // outside the loop: not timed
  double frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < frames_per_iteration; ++i) r.g->frame();
    frames += frames_per_iteration;
  }
  const hud* h = r.g->instances.first<hud>();
  state.counters["still_fighting"] = h && h->game_over == 0 ? 1 : 0;
  state.counters["stage"] = r.g->store.current_stage;
  rate_counters(state, frames);
}

// The level-up screen a battle with no input stops at: 500 scraps of confetti over a paused field.
void BM_rate_levelup_confetti(benchmark::State& state) {
  rate_game r(false, 1);
  for (int i = 0; i < 20000; ++i) r.g->frame();
  const hud* h = r.g->instances.first<hud>();
  state.counters["paused"] = h && h->game_paused != 0 ? 1 : 0;
  double frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < frames_per_iteration; ++i) r.g->frame();
    frames += frames_per_iteration;
  }
  rate_counters(state, frames);
}

double smallest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double largest(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// Both rates: wall time (a writer thread's work counts), five repetitions, min/median/max.
void rate_runs(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Repetitions(5)
      ->ComputeStatistics("min", smallest)
      ->ComputeStatistics("max", largest)
      ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_rate_ordinary_battle)->Iterations(150)->Apply(rate_runs);
BENCHMARK(BM_rate_levelup_confetti)->Iterations(50)->Apply(rate_runs);

}  // namespace
}  // namespace tamsovar

// Frame times of an ordinary battle that saves twice a second, with the save written on the
// frame's own thread (threaded:0, as it was) and by the writer thread (threaded:1). Meant to
// run under a slow disk: bench/save_frame_trace delays every fsync with strace. Reports the
// median, 99th percentile and worst frame; with TAMSOVAR_FRAME_TRACE=FILE it also writes
// every frame's time (and whether it saved) to FILE.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

#include "big_wave.h"
#include "state/save_file.h"

namespace tamsovar {
namespace {

constexpr int save_every = 30;

void BM_battle_frames_with_saves(benchmark::State& state) {
  const bool threaded = state.range(0) != 0;
  bench::big_wave b({"Mystic Meadows", 5, 0, 0, 7});
  std::random_device rd;
  const auto dir = std::filesystem::temp_directory_path() / ("tamsovar-bench-saves-" + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  b.g->storage.set_dir(dir);
  b.g->storage.writer().set_threaded(threaded);
  b.to_spawn();
  std::vector<double> ms;
  std::vector<bool> saved;
  ms.reserve(static_cast<size_t>(state.max_iterations));
  uint64_t n = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool save_now = ++n % save_every == 0;
    if (save_now) save_game(*b.g);  // what a stage start or a chest does inside its frame
    b.g->frame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    saved.push_back(save_now);
  }
  b.g->storage.writer().flush();
  if (const char* trace = std::getenv("TAMSOVAR_FRAME_TRACE")) {
    std::ofstream out(std::string(trace) + (threaded ? ".threaded.csv" : ".frame.csv"));
    out << "frame,ms,saved\n";
    for (size_t i = 0; i < ms.size(); ++i) out << i << ',' << ms[i] << ',' << saved[i] << '\n';
  }
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  auto at = [&](double q) { return sorted.empty() ? 0 : sorted[static_cast<size_t>(q * (sorted.size() - 1))]; };
  state.counters["p50_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = sorted.empty() ? 0 : sorted.back();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_battle_frames_with_saves)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace tamsovar

// Rendering every sound and track at start must take well under a second.
#include <benchmark/benchmark.h>

#include "platform/synth/load_audio.h"
#include "platform/synth/synth.h"

namespace {

const std::vector<tamsovar::synth::score>& scores() {
  static const std::vector<tamsovar::synth::score> s = [] {
    std::vector<tamsovar::asset_error> errors;
    return tamsovar::load_scores(TAMSOVAR_ASSET_DIR, errors);
  }();
  return s;
}

// What the game does at start: parse every file and render every clip.
void bm_load_audio(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<tamsovar::asset_error> errors;
    benchmark::DoNotOptimize(tamsovar::load_audio(TAMSOVAR_ASSET_DIR, errors));
  }
}
BENCHMARK(bm_load_audio)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same work on one core, for the cost of the synthesizer itself.
void bm_render_all_one_thread(benchmark::State& state) {
  double seconds = 0;
  for (auto _ : state) {
    for (const auto& s : scores()) {
      tamsovar::audio_clip c = tamsovar::synth::render(s);
      seconds += static_cast<double>(c.samples.size()) / c.rate;
      benchmark::DoNotOptimize(c.samples.data());
    }
  }
  state.counters["audio_s_per_run"] = seconds / static_cast<double>(state.iterations());
}
BENCHMARK(bm_render_all_one_thread)->Unit(benchmark::kMillisecond);

}  // namespace

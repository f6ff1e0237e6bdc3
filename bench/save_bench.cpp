// Saving happens at every stage start and clear, so it must stay well inside one frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/game.h"
#include "platform/headless/headless.h"
#include "state/save_file.h"

namespace {

using namespace tamsovar;

struct bench_game {
  std::filesystem::path dir;
  asset_store assets;  // a save needs no content
  headless_platform platform;
  std::unique_ptr<game> g;
  bench_game() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("tamsovar-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    g = std::make_unique<game>(assets, platform.services(), dir);
    double v = 0.1;
    for (const auto& f : store_fields())
      if (f.number) g->store.*f.number = (v += 0.1 + 0.2);  // long numbers, the worst case
  }
  ~bench_game() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// The whole save, committed to disk (flushed and renamed) each time.
void bm_save_game(benchmark::State& state) {
  bench_game b;
  for (auto _ : state) benchmark::DoNotOptimize(save_game(*b.g));
}
BENCHMARK(bm_save_game)->Unit(benchmark::kMicrosecond)->UseRealTime();

void bm_load_game(benchmark::State& state) {
  bench_game b;
  save_game(*b.g);
  for (auto _ : state) {
    load_game(*b.g);
    benchmark::DoNotOptimize(b.g->store.gold);
  }
}
BENCHMARK(bm_load_game)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
std::string slurp_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The largest file the game reads: 16 MB of junk keys around the record's own. Reading is
// linear, so this stays well under a second.
void bm_load_16mb_of_junk_keys(benchmark::State& state) {
  bench_game b;
  save_game(*b.g);
  std::string text = slurp_file(b.dir / "savegame.ini");
  for (int i = 0; text.size() < tamsovar::ini_store::max_file_bytes - 64; ++i)
    text += "junk" + std::to_string(i) + "=1\n";
  {
    std::ofstream out(b.dir / "savegame.ini", std::ios::binary);
    out << text;
  }
  for (auto _ : state) {
    load_game(*b.g);
    benchmark::DoNotOptimize(b.g->store.gold);
  }
  state.counters["MB"] = static_cast<double>(text.size()) / (1 << 20);
}
BENCHMARK(bm_load_16mb_of_junk_keys)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

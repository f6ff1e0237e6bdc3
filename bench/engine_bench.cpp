// One frame of a crowded room: 4,000 instances that move every frame, and a handful that
// want touches with them (the Knight's swing, a few projectiles).
#include <benchmark/benchmark.h>

#include "platform/game.h"
#include "platform/headless/headless.h"

namespace tamsovar {
namespace {

class crowd : public instance {
  TAMSOVAR_KIND(crowd, instance)
 public:
  crowd() { set_mask(-10, -30, 10, 0); }
  void on_step() override {
    x -= 1;
    if (x < -20) x += 4000;
  }
};

class swing : public instance {
  TAMSOVAR_KIND(swing, instance)
 public:
  swing() { set_mask(0, -40, 70, 0); }
  int hits = 0;
  std::span<const kind_info* const> touch_kinds() const override {
    static const kind_info* const kinds[] = {&crowd::kind_def};
    return kinds;
  }
  void on_touch(instance&) override { ++hits; }
};

void BM_frame_4000_with_touches(benchmark::State& state) {
  asset_store assets;
  assets.build_atlas();
  headless_platform hp;
  game g(assets, hp.services(), "/nonexistent");
  g.screen.enabled = false;
  g.add_room("rm_bench", [](game& gm) {
    for (int i = 0; i < 4000; ++i) gm.create<crowd>(140 + gm.random(4000), 560);
    for (int i = 0; i < 8; ++i) gm.create<swing>(140 + i * 30, 560);
  });
  g.start("rm_bench");
  for (auto _ : state) g.frame();
  state.counters["instances"] = static_cast<double>(g.instances.size());
}
BENCHMARK(BM_frame_4000_with_touches)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tamsovar

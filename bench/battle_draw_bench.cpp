// Drawing one busy battle frame: every scenery layer, a wave on the field, floating numbers,
// a lesson, a reward banner and the battle display. The atlas keeps it to a few draw calls.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "ui/effects.h"
#include "platform/game.h"
#include "platform/headless/headless.h"
#include "rooms.h"
#include "ui/popups.h"
#include "run/tutorial.h"
#include "state/store.h"

namespace tamsovar {
namespace {

void bm_busy_battle_frame(benchmark::State& state) {
  asset_store assets;
  std::vector<asset_error> errors;
  load_assets(assets, TAMSOVAR_ASSET_DIR, errors);
  headless_platform hp;
  const auto dir = std::filesystem::temp_directory_path() / "tamsovar-bench-battle";
  std::filesystem::create_directories(dir);
  game g(assets, hp.services(), dir);
  g.rng.set_seed(7);
  install_game(g);
  g.start("rm_maingame");
  g.store.current_stage = 5;
  g.store.card_slot_1 = 7;  // the fury meter too
  g.store.active_focus = g.store.active_clover = g.store.active_lures = 900;
  g.room_goto("rm_maingame");
  for (int i = 0; i < 200; ++i) g.frame();  // the wave has arrived
  for (int i = 0; i < 30; ++i) g.create<show_damage>(200 + i * 8, 400)->myDamage = 1234 * i;
  for (int i = 0; i < 10; ++i) g.create<effect_blood_hit>(220 + i * 10, 520);
  g.create<show_tutorial>(0, 0);
  g.create<show_reward>(0, 0)->myReward = "Rewarded 500 Gems!";
  g.create<show_status_long>(240, 300)->myText = "Found 25 Gems";
  g.screen.enabled = true;
  g.frame();
  for (auto _ : state) {
    g.screen.clear();
    // A whole frame, logic and drawing, as the desktop runs it.
    g.frame();
    benchmark::DoNotOptimize(g.screen.batches().data());
  }
  state.counters["draw_calls"] = static_cast<double>(g.screen.batches().size());
  state.counters["quads"] = static_cast<double>(g.screen.quad_count());
  state.counters["instances"] = static_cast<double>(g.instances.size());
  std::filesystem::remove_all(dir);
}
BENCHMARK(bm_busy_battle_frame)->Unit(benchmark::kMicrosecond)->Iterations(30);

}  // namespace
}  // namespace tamsovar

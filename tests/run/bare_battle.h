// A bare battle room for the display's own kinds: a stage controller and nothing else, so
// only what a test creates moves.
#pragma once

#include "battlefield/wave_gen.h"
#include "run/hud.h"
#include "test_support.h"

namespace tamsovar::testing {

struct bare_battle {
  explicit bare_battle(uint64_t seed = 1) : tg(seed) {
    tg->add_room("rm_bare", [](game&) {});
    tg->start("rm_bare");
    h = tg->create<run_hud>(0, 0);
    h->alarm[0] = -1;                                                 // no lesson timer unless a test sets one
    tg->instances.for_each<waveGen>([](waveGen& w) { w.remove(); });  // and no wave
  }
  test_game tg;
  hud* h = nullptr;
};

// Whether the instance with this serial is still in the room (safe after it was dropped).
inline bool alive(game& g, uint64_t id) {
  for (const auto& p : g.instances.all())
    if (p->id == id) return !p->removed;
  return false;
}

}  // namespace tamsovar::testing

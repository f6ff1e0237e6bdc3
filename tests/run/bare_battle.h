// A bare battle room for the display's own kinds: a stage controller and nothing else, so
// only what a test creates moves.
#pragma once

#include "run/hud.h"
#include "test_support.h"

namespace tamsovar::testing {

struct bare_battle {
  explicit bare_battle(uint64_t seed = 1) : tg(seed) {
    tg->add_room("rm_bare", [](game&) {});
    tg->start("rm_bare");
    h = tg->create<hud>(0, 0);
    h->alarm[0] = -1;  // no lesson timer unless a test sets one
  }
  test_game tg;
  hud* h = nullptr;
};

}  // namespace tamsovar::testing

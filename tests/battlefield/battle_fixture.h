// A bare battlefield for the wave and enemy tests: an empty room with the Knight and the
// stage controller in it, and no wave generator unless a test makes one.
#pragma once

#include <map>
#include <string>

#include "battlefield/default_enemy.h"
#include "battlefield/enemies.h"
#include "battlefield/wave_gen.h"
#include "run/hud.h"
#include "run/player.h"
#include "test_support.h"

namespace tamsovar::testing {

struct battlefield {
  test_game tg;
  player* knight = nullptr;
  hud* ctl = nullptr;

  explicit battlefield(uint64_t seed = 1) : tg(seed) {
    tg->add_room("rm_wave_test", [](game&) {});
    tg->start("rm_wave_test");
    knight = tg->create<run_player>(140, battle_ground_y);
    ctl = tg->instances.first<hud>();
    if (!ctl) ctl = tg->create<run_hud>(140, battle_ground_y);
    // The stage controller may bring its own generator; the tests bring theirs.
    tg->instances.for_each<waveGen>([](waveGen& w) { w.remove(); });
    tg->instances.compact();
  }
  game& g() { return *tg; }
  store_record& store() { return tg->store; }

  waveGen* spawned_wave() {
    auto* w = tg->create<waveGen>(140, battle_ground_y);
    w->alarm[0] = -1;  // spawned now, not again when the timer runs out
    w->spawn();
    return w;
  }
  // The living enemies by kind name.
  std::map<std::string, int> census() {
    std::map<std::string, int> n;
    tg->instances.for_each<default_enemy>([&](default_enemy& e) { ++n[std::string(e.kind->name)]; });
    return n;
  }
  enemy* make(const enemy_row& row, double x = 2000) { return spawn_enemy(*tg, row, x, battle_ground_y); }
};

}  // namespace tamsovar::testing

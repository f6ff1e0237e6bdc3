// A stage controller with the in-run menu and nothing else, and the finger moves the menu
// tests make.
#pragma once

#include "platform/game.h"
#include "progression/battle_menu.h"
#include "run/bare_battle.h"

namespace tamsovar::testing {

inline input_event finger(input_event::type k, double x, double y) {
  input_event e;
  e.kind = k;
  e.x = x, e.y = y;
  return e;
}

struct menu_battle : bare_battle {
  explicit menu_battle(uint64_t seed = 1) : bare_battle(seed) {
    place_battle_menu(*tg);
    tg.run(2);  // the tab chosen last is built after a frame
  }
  game& g() { return *tg; }
  store_record& store() { return tg->store; }

  // The first live instance of kind k (a row of a table of kinds).
  template <class K = instance>
  K* find(const kind_info& k) {
    K* out = nullptr;
    tg->instances.for_each(k, [&](instance& i) {
      if (!out) out = static_cast<K*>(&i);
    });
    return out;
  }
  // Holds a finger on (x, y) for n frames, the press frame included, then lifts it.
  void hold(double x, double y, int n) {
    tg->frame({finger(input_event::type::down, x, y)});
    for (int i = 1; i < n; ++i) tg->frame();
    tg->frame({finger(input_event::type::up, x, y)});
  }
  void hold(const instance& b, int n) { hold(b.x, b.y, n); }
  void tap(const instance& b) { tg.tap(b.x, b.y); }
};

}  // namespace tamsovar::testing

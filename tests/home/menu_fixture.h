// A started game taken straight into one menu screen, with a finger that can hold a button
// for a number of frames.
#pragma once

#include "home_fixture.h"

namespace tamsovar::testing {

struct on_menu : started_game {
  explicit on_menu(const char* room, double gems = 0, uint64_t seed = 1) : started_game(seed) {
    s().gems = gems;
    enter(room);
  }
  static input_event finger(input_event::type k, double x, double y) {
    input_event e;
    e.kind = k;
    e.x = x, e.y = y;
    return e;
  }
  // Holds a finger on the instance's centre for n frames, the press frame included, then
  // lifts it there.
  void hold(const instance& i, int n) {
    double l, t, r, b;
    i.bbox(l, t, r, b);
    const double x = (l + r) / 2, y = (t + b) / 2;
    tg->frame({finger(input_event::type::down, x, y)});
    for (int k = 1; k < n; ++k) tg->frame();
    tg->frame({finger(input_event::type::up, x, y)});
  }
  // The instance of kind k (a row of a table of kinds), which must exist.
  template <class K>
  K& of(const kind_info& k) {
    K* found = nullptr;
    tg->instances.for_each<K>([&](K& e) {
      if (e.kind == &k) found = &e;
    });
    if (!found) throw std::runtime_error("no instance of that kind");
    return *found;
  }
};

}  // namespace tamsovar::testing

// A game started as main starts it, in the title room, with helpers to tap through screens.
#pragma once

#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/game.h"
#include "rooms.h"
#include "state/save_file.h"
#include "test_support.h"

namespace tamsovar::testing {

struct started_game {
  test_game tg;
  explicit started_game(uint64_t seed = 1) : tg(seed) {
    install_game(*tg);
    tg->start(first_room);
  }
  game& g() { return *tg; }
  store_record& s() { return tg->store; }
  const std::string& room() { return tg->room(); }
  void tap(double x, double y) { tg.tap(x, y); }
  void run(int n) { tg.run(n); }
  // The first instance of kind K, which must exist.
  template <class K>
  K& one() {
    K* k = tg->instances.first<K>();
    if (!k) throw std::runtime_error("no instance of the kind asked for");
    return *k;
  }
  // Taps the centre of an instance's box.
  void tap_on(const instance& i) {
    double l, t, r, b;
    i.bbox(l, t, r, b);
    tap((l + r) / 2, (t + b) / 2);
  }
  // Taps the title and waits for the room it routes to.
  void through_title() {
    tap(240, 400);
    run(40);
  }
  // Enters a room directly and lets it settle.
  void enter(const std::string& name) {
    tg->room_goto(name);
    run(2);
  }
  // The saved value of a key, as the file holds it now.
  double saved(const std::string& key) {
    std::ifstream in(tg.dir.path / std::string(save_file_name));
    std::string line;
    while (std::getline(in, line))
      if (line.rfind(key + "=", 0) == 0) return std::stod(line.substr(key.size() + 1));
    return -12345;  // no file, or no such key
  }
};

}  // namespace tamsovar::testing

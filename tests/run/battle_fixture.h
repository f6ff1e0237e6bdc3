// A battle room in a fresh headless game, and the steps tests take in it.
#pragma once

#include "battlefield/default_enemy.h"
#include "rooms.h"
#include "run/hud.h"
#include "run/player.h"
#include "test_support.h"

namespace tamsovar::testing {

struct battle : test_game {
  explicit battle(uint64_t seed = 1) : test_game(seed) {
    install_game(*g);
    // started as the game starts (its start resets the record), then into battle
    g->start(first_room);
    g->room_goto("rm_maingame");
  }
  hud& controller() { return *g->instances.first<hud>(); }
  player& knight() { return *g->instances.first<player>(); }
  // Clears the stage and runs until the next stage's room has been entered.
  void clear_stage() {
    const double stage = g->store.current_stage;
    controller().stage_complete = 1;
    // the room is entered at the end of the frame that raised the stage
    for (int i = 0; i < 400 && g->store.current_stage == stage; ++i) g->frame();
  }
  // Wins the stage the real way: the wave comes, every enemy falls, the wave generator
  // declares the stage complete, and the next stage's room is entered.
  void win_stage() {
    const double stage = g->store.current_stage;
    for (int i = 0; i < 3000 && g->store.current_stage == stage; ++i) {
      g->instances.for_each<default_enemy>([](default_enemy& e) { e.hp = 0; });
      g->frame();
    }
  }
};

}  // namespace tamsovar::testing

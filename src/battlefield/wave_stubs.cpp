/*
 * Gives the guardian key and the loot chest their place on the battlefield: each sets itself up on
 * creation, then shifts left every step by the hud's current speed times the game speed, so it
 * moves with the scrolling ground.
 */
#include "battlefield/wave_stubs.h"

#include "battlefield/spacing.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "run/hud.h"
#include "run/player.h"

namespace tamsovar {

void item_guardiankey::on_create() {
  // The cast drops the fraction: stage 9 gives 1, stage 10 gives 2, stage 25 gives 3.
  myReward = 1 + static_cast<int>(store.current_stage / 10);
  set_mask(-8, -16, 8, 0);
  // it falls to the ground where the boss stood
  y = battle_ground_y;
}

namespace {
void ride_ground(instance& i) {
  hud* h = i.g.instances.first<hud>();
  if (h && !truthy(h->game_over) && !truthy(h->game_paused) && h->current_speed > 0)
    i.x -= h->current_speed * i.store.game_speed;
}
}  // namespace

void item_guardiankey::on_step() { ride_ground(*this); }

std::span<const kind_info* const> item_guardiankey::touch_kinds() const {
  static const kind_info* const kinds[] = {&player::kind_def};
  return kinds;
}

void loot_chest::on_create() {
  myName = "Treasure";
  hp = 3;
  set_mask(-16, -28, 16, 0);
  keep_apart(*this);
}

void loot_chest::on_step() {
  ride_ground(*this);
  if (damaged > 0) damaged -= store.game_speed;
  if (hp <= 0) remove();
}

}  // namespace tamsovar

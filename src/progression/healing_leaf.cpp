/*
 * Steers each leaf by its own speed and direction, which the step turns into movement and timer 0
 * sets afresh. The step also runs down the wait that a healing touch sets, which spaces the heals.
 * A leaf ends at its third heal or once its alpha falls below zero, whichever comes first.
 */
#include "progression/healing_leaf.h"

#include <algorithm>
#include <cmath>

#include "ui/effects.h"
#include "platform/game.h"
#include "battle/context.h"
#include "state/store.h"

namespace tamsovar {

namespace {
constexpr double pi = 3.14159265358979323846;
constexpr double max_heals = 3;
const kind_info* const knight_kind[] = {&player::kind_def};
}  // namespace

void healing_leaf::on_create() {
  set_sprite("spr_healing_leaf");
  depth = -16;
  speed = 4 + g.random(1);
  direction = 290 + g.random(70);  // out to the right and down
  alarm[0] = (30 + g.random(60)) / store.game_speed;
  wait = 0;
  used = 0;
}

// No pause test: like the Phoenix, its leaves fly on while the game is paused.
void healing_leaf::on_step() {
  const double rad = direction * pi / 180;
  x += speed * std::cos(rad);
  y -= speed * std::sin(rad);
  image_angle += 5;
  if (wait > 0) wait -= store.game_speed;
}

void healing_leaf::on_timer(int n) {
  if (n != 0) return;
  alarm[0] = 30;
  speed = 4 + g.random(store.game_speed);
  double towards = direction;
  // The y difference is negated because screen y grows downward while angles run
  // counter-clockwise; with no Knight about, the leaf keeps its heading, give or take 8 degrees.
  if (const player* k = g.instances.first<player>())
    towards = std::atan2(-(k->y - k->sprite_height() / 2 - y), k->x - x) * 180 / pi;
  direction = towards + g.rng.range(-8, 8);
  image_alpha -= 0.05;
  if (image_alpha < 0) remove();
}

std::span<const kind_info* const> healing_leaf::touch_kinds() const { return knight_kind; }

void healing_leaf::on_touch(instance& other) {
  if (wait > 0) return;
  const double heal = store.guardian_phoenix_lvl;
  // Capped at maxhp: 95 of 100 healed by 10 gives 100, and a touch at full health still uses up a
  // heal.
  store.hp = std::min(store.hp + heal, store.maxhp);
  const double hx = other.x - g.random(6), hy = other.y - 72 - g.random(8);
  g.create<show_heal_player>(hx, hy)->myNumber = heal;
  wait = 60;
  used += 1;
  if (used >= max_heals) remove();
}

void healing_leaf::describe(field_sink& out) const {
  out.number("wait", wait);
  out.number("used", used);
}

}  // namespace tamsovar

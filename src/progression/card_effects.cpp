/*
 * Moves the card attacks through the battle and turns their contacts into damage. Each attack
 * steers itself in on_step, while on_touch decides from the run's state and the enemy's shield or
 * hurt window whether a blow lands, then passes the damage to strike(). Damage is worked out at
 * contact from the store's card level plus the side-weapon bonus. The axe and the wave write the
 * enemy's damaged value, which the orb and the wave test, so one attack can hold off another. The
 * critical-hit gold stands apart and changes only the record.
 */
#include "progression/card_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battlefield/default_enemy.h"
#include "ui/effects.h"
#include "state/card_book.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "progression/perks.h"
#include "battle/context.h"

namespace tamsovar {

namespace {
constexpr double card_critgold = 6;
constexpr double depth_card_attack = -12;  // in front of the Knight and the enemies
}  // namespace

double side_weapon_bonus(const store_record& s) { return partial_sum(s.perk_lvl_sideweapon); }

void check_critgold(store_record& s) {
  if (!card_equipped(s, card_critgold)) return;
  // Level 1 pays 5 and level 4 pays 11; the same sum goes to the purse and to the earned total.
  const double pay = 2 * s.card_lvl_critgold + 3;
  s.gold += pay;
  s.gold_earned += pay;
}

std::span<const kind_info* const> card_attack::touch_kinds() const {
  // Static, because the returned span only points at the array. The casts in each on_touch rely on
  // this list naming enemies alone.
  static const kind_info* const kinds[] = {&default_enemy::kind_def};
  return kinds;
}

hud* card_attack::controller() {
  // A found controller is kept for the attack's lifetime; a miss is not, so the next call searches
  // again.
  if (!hud_) hud_ = g.instances.first<hud>();
  return hud_;
}

player* card_attack::knight() {
  if (!knight_) knight_ = g.instances.first<player>();
  return knight_;
}

bool card_attack::fighting() {
  hud* h = controller();
  return h && !truthy(h->game_over) && !truthy(h->game_paused);
}

void card_attack::strike(default_enemy& e, double damage) {
  e.hp -= damage;
  g.audio.play("sfx_enemy_hit");
  g.create<show_damage>(e.x, e.y - e.sprite_height())->myDamage = damage;
}

// --- the orb ---

void weapon_orb::on_create() {
  set_sprite("spr_weapon_orb");
  angle = 0, angle_rate = 2.5, distance = 84, stun = 0;
  x += centre_dx + distance;  // made at the Knight: it starts to his right
  y += centre_dy;
  depth = -y;
}

void weapon_orb::on_step() {
  hud* h = controller();
  if (h && truthy(h->game_paused)) return;
  if (stun > 0) stun -= 1;  // plain frames, whatever the speed
  angle += angle_rate * store.game_speed;
  if (player* k = knight()) {
    const double a = angle * std::numbers::pi / 180;
    x = k->x + centre_dx + distance * std::cos(a);
    y = k->y + centre_dy - distance * std::sin(a);  // the screen's y grows downward
  }
  depth = -y;  // the lower it is, the more it stands in front of
}

void weapon_orb::on_touch(instance& other) {
  if (!fighting() || stun > 0) return;
  auto& e = static_cast<default_enemy&>(other);
  if (e.damaged <= 0) {
    stun = 15;
    // Only the card level doubles against a shield: at level 3 the orb deals 7 bare and 10
    // shielded, before the perk bonus.
    const double base = e.shield > 0 ? 2 * store.card_lvl_orb : store.card_lvl_orb;  // shields stay
    strike(e, base + 4 + side_weapon_bonus(store));
  } else {
    g.audio.play("sfx_enemy_hit");  // it rings against a guard it cannot pass
  }
}

void weapon_orb::describe(field_sink& out) const {
  out.number("angle", angle);
  out.number("stun", stun);
}

// --- the axe ---

void attack_player_axe::on_create() {
  set_sprite("spr_attack_player_axe");
  image_speed = 0;
  depth = depth_card_attack;
  mySpeed = 6, used = 0, drift = 0;
  image_alpha = 1;
  g.audio.play("sfx_whoosh");
}

void attack_player_axe::on_step() {
  const double gs = store.game_speed;
  if (mySpeed > 0) {
    mySpeed -= 0.075;
    image_angle += 8;
  }
  x += mySpeed + gs / 8;
  // The tests overlap to shape the arc: 3 up per step above 3.5, 1 up down to 3, 2 down until 2.5,
  // then 5.125 down at game speed 1.
  if (mySpeed > 3) y -= 3;
  if (mySpeed < 3.5) y += 2;
  if (mySpeed < 2.5) y += 3 + gs / 8;
  if (mySpeed < tolerance) {  // 80 steps of 0.075 from 6
    remove();
    return;
  }
  const player* k = knight();
  const double knight_y = k ? k->y : ystart + 8;
  if (y > knight_y + 32) image_alpha -= 0.05;
  // The nearest enemy is looked up afresh each step. Drift only grows, so five steps over a target
  // pull 1 px left per step, and that pull stays if the target goes.
  if (auto* e = g.instances.nearest<default_enemy>(x, y); e && x >= e->x - 16) {
    drift += 0.2;
    y += 2;
  }
  x -= drift;
}

void attack_player_axe::on_touch(instance& other) {
  auto& e = static_cast<default_enemy&>(other);
  // A shielded enemy leaves the axe unspent for the next one. The hurt window is not tested, so
  // the axe also lands inside it.
  if (!fighting() || truthy(used) || e.shield > 0) return;
  used = 1;
  e.damaged = 3;
  strike(e, store.card_lvl_axes + 4 + side_weapon_bonus(store));
}

void attack_player_axe::describe(field_sink& out) const {
  out.number("mySpeed", mySpeed);
  out.number("used", used);
}

// --- the fury wave ---

void attack_player_fury::on_create() {
  set_sprite("spr_attack_player_fury");
  image_speed = 0;
  image_index = 0;
  // Starting above 1 delays the visible fade: at game speed 1 the wave stays fully opaque for
  // about 200 steps, since on_draw caps the alpha at 1.
  image_alpha = 1.2;
  depth = depth_card_attack;
  g.audio.play("sfx_fireball");
}

void attack_player_fury::on_step() {
  const double gs = store.game_speed;
  image_alpha -= 0.001 * gs;
  x += 5 + gs;
  if (x > room_width) image_alpha -= 0.1;
  if (image_alpha <= 0) remove();
}

void attack_player_fury::on_touch(instance& other) {
  auto& e = static_cast<default_enemy&>(other);
  if (!fighting() || e.damaged > 0 || e.shield > 0) return;
  // Without this the wave would strike again on every frame it overlaps the enemy.
  e.damaged = 10;
  strike(e, 2 * store.card_lvl_rage + 3 + side_weapon_bonus(store));
}

void attack_player_fury::on_draw(canvas& c) {
  if (!sprite_index) return;
  constexpr colour orange = 0xf6a63f;
  c.sprite(sprite_index, image_index, x, y, image_xscale, image_yscale, 0, orange, std::min(1.0, image_alpha));
}

void attack_player_fury::describe(field_sink& out) const { out.number("alpha", image_alpha); }

}  // namespace tamsovar

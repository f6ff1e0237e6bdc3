#include "battlefield/enemy_attacks.h"

#include <cmath>

#include "platform/game.h"
#include "platform/numbers.h"
#include "ui/effects.h"
#include "ui/popups.h"
#include "battle/context.h"
#include "state/store.h"

namespace tamsovar {

namespace {
// Collision boxes, relative to the object's position: the slash covers the Knight's body
// where it appears; a projectile is a small ball around its centre.
constexpr double slash_l = -16, slash_t = -52, slash_r = 16, slash_b = -4;
constexpr double ball = 7;
constexpr double homing_step = 8;
// The slash sprite is centred; it is drawn at the Knight's middle, not at his feet.
constexpr double slash_draw_lift = 28;
}  // namespace

std::span<const kind_info* const> enemy_hit::touch_kinds() const {
  static const kind_info* const kinds[] = {&player::kind_def};
  return kinds;
}

void enemy_hit::on_touch(instance& other) {
  auto& knight = static_cast<player&>(other);
  const hud* h = g.instances.first<hud>();
  if (!h || truthy(h->game_over) || truthy(h->game_paused)) return;
  // A slash lingers on the Knight: once it has landed there is nothing left to dodge.
  if (!truthy(dodged) && !truthy(check_hit) && g.rng.chance(store.dodge_chance)) {
    dodged = 1;
    g.create<show_status>(knight.x - 40, knight.y - knight.sprite_height())->myText = "Dodged";
    return;
  }
  if (knight.damaged <= 0 && !truthy(check_hit) && !truthy(dodged)) {
    knight.damaged = hurt_window();
    const double damage = attack_damage - attack_damage * store.defense / 100;
    store.hp -= damage;  // no rounding, no minimum
    g.note_hurt(sender ? sender->name : kind->name);
    check_hit = 1;
    on_hit();
    g.audio.play("sfx_playerhit");
    g.create<show_damage_player>(knight.x - 10, knight.y - knight.sprite_height())->myDamage = damage;
  }
  if (used_up_by_contact()) remove();
}

void enemy_hit::describe(field_sink& out) const {
  out.number("attack_damage", attack_damage);
  out.number("dodged", dodged);
  out.number("check_hit", check_hit);
}

void enemy_hit_medium::on_create() {
  set_mask(slash_l, slash_t, slash_r, slash_b);
  depth = -50;
  speed_ = store.game_speed;
  set_sprite("spr_enemy_slash");
  image_speed = speed_;
}

void enemy_hit_medium::on_step() { x += speed_; }

void enemy_hit_medium::on_timer(int n) {
  if (n == 0) remove();
}

void enemy_hit_medium::on_hit() { alarm[0] = 120; }

void enemy_hit_medium::on_draw(canvas& c) {
  c.sprite(sprite_index, image_index, x, y - slash_draw_lift, image_xscale, image_yscale, image_angle, image_blend,
           image_alpha);
}

void enemy_hit_projectile::on_create() {
  set_mask(-ball, -ball, ball, ball);
  depth = -50;
  set_sprite(sprite_name());
}

void enemy_hit_projectile::on_step() {
  // Homing runs whatever the pause and the game speed: paused projectiles hover at him.
  x -= 0.5;
  const player* k = g.instances.first<player>();
  if (!k) return;
  double l, t, r, b, kl, kt, kr, kb;
  bbox(l, t, r, b);
  if (k->bbox(kl, kt, kr, kb) && l < kr && kl < r && t < kb && kt < b) return;
  const double dx = k->x - x, dy = k->y - y, d = std::hypot(dx, dy);
  if (d <= homing_step) {
    x = k->x, y = k->y;
  } else {
    x += dx / d * homing_step;
    y += dy / d * homing_step;
  }
}

void enemy_hit_slow::on_hit() { store.active_slow = 300; }
void enemy_hit_poison::on_hit() { store.active_poison = 300; }

}  // namespace tamsovar

#include "progression/guardian_shots.h"

#include <cmath>

#include "battlefield/default_enemy.h"
#include "ui/effects.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "battle/context.h"
#include "state/store.h"

namespace tamsovar {

namespace {

constexpr double shot_depth = -16;  // in front of the Knight and the enemies
constexpr double pi = 3.14159265358979323846;
constexpr colour blade_tint = 0xf6a63f;

const kind_info* const enemy_kinds[] = {&default_enemy::kind_def};

void show_hit(default_enemy& e, double amount) {
  e.g.create<show_damage>(e.x, e.y - e.sprite_height())->myDamage = amount;
  e.g.audio.play("sfx_enemy_hit");
}

// Far enough out of the room that it can never come back to anything it could strike.
bool lost(const instance& i) { return i.x > room_width + 100 || i.x < -200 || i.y < -100; }

}  // namespace

void guardian_spell::launch(const char* sprite_name) {
  set_sprite(sprite_name);
  depth = shot_depth;
  used = 0;
  // counted after its own creation, so it counts itself
  aim(g.instances.count(*kind));
}

void guardian_spell::on_step() {
  // No pause test: guardians' spells fly on while the game is paused.
  const double rad = direction * pi / 180;
  x += speed * std::cos(rad);
  y -= speed * std::sin(rad);  // screen y grows downward
  const player* k = g.instances.first<player>();
  // A spell that flew upward out of the room would never meet anything again: it goes too.
  if ((k && y > k->y + 120) || used > 3 || lost(*this)) remove();
}

std::span<const kind_info* const> guardian_spell::touch_kinds() const { return enemy_kinds; }

// Every enemy it touches in every frame wears it down; only the first touch strikes, and
// shields and hurt windows do not stop it.
void guardian_spell::on_touch(instance& other) {
  if (used <= 0) {
    auto& e = static_cast<default_enemy&>(other);
    const double dmg = damage();
    e.hp -= dmg;
    show_hit(e, dmg);
    if (!truthy(e.boss)) afflict(e);
  }
  used += 1;
}

void guardian_spell::describe(field_sink& out) const {
  out.number("speed", speed);
  out.number("direction", direction);
  out.number("used", used);
  out.number("power", power);
}

void ice_wave::on_create() { launch("spr_ice_wave"); }

void ice_wave::aim(int n) {
  speed = 1 + store.game_speed;
  direction = 280 + 7 * n;
  if (n > 10) {  // a crowd of them fans out flatter and slower
    speed /= 2;
    direction = 280 + 3 * n;
  }
}

void ice_wave::afflict(default_enemy& e) const { e.frozen = 180; }

void fireball::on_create() {
  launch("spr_fireball");
  image_angle = direction + 180;  // the picture flies left, tail to the right
}

void fireball::aim(int n) {
  speed = 1 + store.game_speed;
  direction = 285 + 10 * n;
  if (n > 13) {
    speed = 0.1 + store.game_speed;
    direction = 285 + 5 * n;
  }
}

void fireball::afflict(default_enemy& e) const { e.burning = 180; }

void ironblade::on_create() {
  set_sprite("spr_ironblade");
  depth = shot_depth;
  image_speed = 0;
  image_index = ironblade_frame;
  // the cut reaches further than the blade shows: its box is stretched, the picture is not
  image_xscale = 1.2;
  image_yscale = 2;
}

void ironblade::on_step() {
  x += 5 + store.game_speed;
  if (x > room_width + 80) remove();
}

void ironblade::on_draw(canvas& c) {
  c.sprite(sprite_index, ironblade_frame, x, y, 1, 1, 0, blade_tint, image_alpha);
}

std::span<const kind_info* const> ironblade::touch_kinds() const { return enemy_kinds; }

void ironblade::on_touch(instance& other) {
  auto& e = static_cast<default_enemy&>(other);
  if (e.damaged > 0) return;  // it waits out the hurt window like the Knight's sword
  const double dmg = 20 + 5 * power;
  e.hp -= dmg;
  e.damaged = 10;
  show_hit(e, dmg);
}

}  // namespace tamsovar

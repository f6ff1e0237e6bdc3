#include "battlefield/default_enemy.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "battlefield/areas.h"
#include "ui/effects.h"
#include "battlefield/enemies.h"
#include "battlefield/enemy_attacks.h"
#include "battlefield/spacing.h"
#include "battlefield/drops.h"
#include "battlefield/challenges.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "battle/context.h"
#include "state/tuning.h"

namespace tamsovar {

// An enemy's step reads three cache lines of its line-aligned block: the first, and the two
// its own hot fields share with the end of the instance part (see instance.h). The fields are
// laid out for 64-bit pointers; where pointers are 32 bits (the browser's wasm32) the same
// fields take fewer bytes and the lines fall elsewhere.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
constexpr bool wide_pointers = sizeof(void*) == 8;
static_assert(!wide_pointers || offsetof(instance, y) + sizeof(double) <= instance_pool::line);
static_assert(!wide_pointers || offsetof(instance, sprite_index) % instance_pool::line == 0);
static_assert(!wide_pointers || offsetof(default_enemy, attack) + sizeof(enemy_attack) <=
                                    offsetof(instance, sprite_index) + 2 * instance_pool::line);
#pragma GCC diagnostic pop

namespace {

constexpr colour c_cyan = 0x00ffff, c_red = 0xff0000, c_blue = 0x0000ff;
constexpr colour bar_grey = 0x404040, bar_green = 0x00c000, name_orange = 0xff8000, name_yellow = 0xffff00;
constexpr double projectile_extra_reach = 80;
constexpr double boss_music_distance = 120;

}  // namespace

attack_dump dump_of(enemy_attack a) {
  switch (a) {
    case enemy_attack::melee: break;
    case enemy_attack::projectile: return {1, 0, 0};
    case enemy_attack::slowing: return {2, 1, 0};
    case enemy_attack::poisoning: return {2, 0, 1};
  }
  return {0, 0, 0};
}

double box_gap(const instance& a, const instance& b) {
  double al, at, ar, ab, bl, bt, br, bb;
  a.bbox(al, at, ar, ab);  // a missing box is the point where it stands
  b.bbox(bl, bt, br, bb);
  // the larger of 0 and the two gaps, the first of equals as std::max({...}) keeps it
  double dx = 0, dy = 0;
  if (dx < bl - ar) dx = bl - ar;
  if (dx < al - br) dx = al - br;
  if (dy < bt - ab) dy = bt - ab;
  if (dy < at - bb) dy = at - bb;
  return dx == 0 ? dy : dy == 0 ? dx : std::hypot(dx, dy);
}

double default_enemy::knight_gap() const {
  return player_ ? box_gap(*this, *player_) : std::numeric_limits<double>::infinity();
}

void default_enemy::enemy_create() {
  hud_ = g.instances.first<hud>();
  player_ = g.instances.first<player>();
  const double stage = store.current_stage;
  // Every enemy's feet stand on the ground.
  y = battle_ground_y;
  damaged = 0;
  attack_buffer = 0;
  hp += store.enemy_base_level * tune.enemy_hp_per_level;
  if (stage > 100) {
    hp += round_num(stage / 10);
    if (truthy(boss)) hp += round_num(stage * 2);
  }
  attack_damage += store.enemy_base_level * tune.enemy_damage_per_level;
  if (store.gems > 99999) attack_damage += 1;
  frozen = burning = shield = 0;
  attack = enemy_attack::melee;
  if (const enemy_row* r = table_row()) {
    attack = r->attack;
    y -= r->lift;
    if (r->stage_shield) shield = round_num(stage / 4);
  }
  // An area whose row asks for shields (the last ones) sends some of its rank and file in with them.
  if (const area_row* a = area_named(store.current_area); a && !truthy(boss) && a->shield_one_in > 0)
    if (1 > g.random(a->shield_one_in)) shield = 2;
  // Under a Blood Moon the rank and file come twice as strong; bosses are untouched.
  if (near(store.bloodmoon, 1) && !truthy(boss)) {
    hp *= tune.blood_moon_factor;
    attack_damage *= tune.blood_moon_factor;
  }
  maxhp = hp;
  keep_apart(*this);
}

[[gnu::always_inline]] inline bool default_enemy::charge(double speed) {
  if (!player_) return false;
  // Charging: melee in the Knight's reach, the others from 80 px further.
  const double reach = player_->attack_range + (attack != enemy_attack::melee ? projectile_extra_reach : 0);
  if (box_gap_at_most(*this, *player_, reach)) attack_buffer += speed;
  return frozen <= 0 && reached(attack_buffer, attack_buffer_cap);
}

// The step runs for every enemy of a wave every frame; its common path makes no call, and
// what may call out (a burn tick, a strike, a boss's music, death) goes on in the pieces
// below, in the order the step has always had.
void default_enemy::enemy_step() {
  const double speed = store.game_speed;
  if (!hud_ || (!truthy(hud_->game_over) && !truthy(hud_->game_paused))) {
    if (hud_ && hud_->current_speed > 0) x -= hud_->current_speed * speed;
    if (damaged > 0) damaged -= speed;
    if (frozen > 0) [[unlikely]] {
      frozen -= speed;
      image_speed = 0;
    } else {
      image_speed = 1;
    }
    if (burning > 0) [[unlikely]]
      return burn_and_charge(speed);
    if (charge(speed)) [[unlikely]]
      return strike();
  }
  end_step();
}

[[gnu::noinline]] void default_enemy::burn_and_charge(double speed) {
  burning -= speed;
  enemy_burn();
  if (charge(speed)) return strike();
  end_step();
}

[[gnu::noinline]] void default_enemy::strike() {
  attack_buffer = 0;
  release_attack();
  end_step();
}

void default_enemy::end_step() {
  if (truthy(boss)) [[unlikely]]
    return boss_end_step();
  if (hp <= 0) [[unlikely]]
    die();
}

void default_enemy::boss_end_step() {
  // A boss close to the Knight takes over the music.
  if (knight_gap() < boss_music_distance && !g.audio.is_playing("bgm_boss")) {
    g.audio.stop_all();
    g.audio.play("bgm_boss", true);
  }
  if (hp <= 0) die();
}

void default_enemy::release_attack() {
  enemy_hit* hit = nullptr;
  // Projectiles leave from its front, a third of its height above its middle.
  const double fx = x - sprite_width(), fy = centre_y() - sprite_height() / 3;
  switch (attack) {
    case enemy_attack::melee: hit = create<enemy_hit_medium>(player_->x, player_->y); break;
    case enemy_attack::projectile: hit = create<enemy_hit_flying>(fx, fy); break;
    case enemy_attack::slowing: hit = create<enemy_hit_slow>(fx, fy); break;
    case enemy_attack::poisoning: hit = create<enemy_hit_poison>(fx, fy); break;
  }
  hit->attack_damage = attack_damage;
  hit->sender = kind;
}

void default_enemy::die() {
  const double luck = store.luck + (hud_ ? hud_->luck_boost : 0);
  const enemy_row* r = table_row();
  auto* corpse = create<enemy_death>(x, y);
  if (r) corpse->set_sprite(r->death_sprite);
  corpse->image_xscale = image_xscale;
  corpse->image_yscale = image_yscale;
  if (r && r->mushroom_slayer) challenge_mushroom_slayer(store);
  if (truthy(boss)) challenge_boss_slayer(store);
  if (g.rng.chance(tune.xp_orb_chance + luck)) create<xp_orb>(x + 2, centre_y() - 8);
  if (g.rng.chance(luck + store.perk_lvl_pinata)) drop_item(*this);
  store.enemies_killed_run += 1;
  store.enemies_slain += 1;
  const double half_w = sprite_width() / 2;
  if (truthy(boss)) {
    store.bosses_slain += 1;
    create<item_guardiankey>(x + half_w + 1, centre_y() - 8);
    for (int i = 0; i < tune.boss_gems; ++i) create<item_gem>(x + half_w + g.random(8), centre_y() - 8);
  }
  if (store.perk_lvl_plunderer > 0 && g.rng.chance(store.perk_lvl_plunderer))
    create<item_gem>(x + half_w + 8, centre_y() - 8);
  create<effect_blood_kill>(x, y - sprite_height());
  remove();
}

void default_enemy::enemy_burn() {
  if (truthy(boss) || !(2 > g.random(36))) return;
  hp -= store.guardian_ifrit_lvl;
  create<show_damage>(x + 10, centre_y() - sprite_height() - 8)->myDamage = store.guardian_ifrit_lvl;
  g.audio.play("sfx_enemy_hit");
}

void default_enemy::enemy_draw(canvas& c) const {
  if (!sprite_index) return;
  const double cy = centre_y();
  draw_self(c);
  if (frozen > 0) {
    c.sprite(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, c_cyan, 1);
    c.sprite(g.assets.sprite("spr_effect_frozen"), image_index, x, cy);
  }
  if (burning > 0) c.sprite(g.assets.sprite("spr_fireball"), image_index, x, cy, 1, 1, 225);
  if (damaged > 0) c.sprite(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, c_red, 1);
  if (shield > 0) c.disc(x + 4, cy, 1.2 * sprite_width(), c_cyan, c_blue, 0.25);
  if (truthy(boss) || near(store.show_healthbars, 1)) enemy_show_healthbar(c);
}

void default_enemy::enemy_show_healthbar(canvas& c) const {
  // The bar line is the top of the picture.
  const double line = y - sprite_height();
  c.rect(x - 31, line - 22, x + 31, line - 17, bar_grey, 0.75);
  c.frame_rect(x - 31, line - 22, x + 31, line - 17, 1, c_black, 0.8);
  const double fill = maxhp > 0 ? std::clamp(hp / maxhp, 0.0, 1.0) * 60 : 0;
  if (fill > 0) c.rect(x - 30, line - 21, x - 30 + fill, line - 18, bar_green);
  text_style st;
  st.font = font_id::small;
  st.top = name_orange;
  st.bottom = name_yellow;
  st.shadow = true;
  st.shadow_colour = c_black;
  st.shadow_offset = 1;
  c.text(x - 28, line - 36, myName, st);
}

void default_enemy::describe(field_sink& out) const {
  out.text("myName", myName);
  out.number("hp", hp);
  out.number("maxhp", maxhp);
  out.number("attack_damage", attack_damage);
  out.number("attack_buffer", attack_buffer);
  out.number("attack_buffer_cap", attack_buffer_cap);
  out.number("boss", boss);
  const attack_dump a = dump_of(attack);
  out.number("ranged", a.ranged);
  out.number("attack_slow", a.attack_slow);
  out.number("attack_poison", a.attack_poison);
  out.number("damaged", damaged);
  out.number("frozen", frozen);
  out.number("burning", burning);
  out.number("shield", shield);
}

void enemy_death::on_create() {
  hud_ = g.instances.first<hud>();
  // The kill gold, paid twice under a Blood Moon.
  const double gold = 1 + store.killgold;
  const int times = near(store.bloodmoon, 1) ? 2 : 1;
  store.gold += gold * times;
  store.gold_earned += gold * times;
}

void enemy_death::on_step() {
  // Without a picture there is nothing to play out.
  if (!sprite_index) return remove();
  if (hud_ && !truthy(hud_->game_over) && !truthy(hud_->game_paused) && hud_->current_speed > 0)
    x -= hud_->current_speed * store.game_speed;
}

}  // namespace tamsovar

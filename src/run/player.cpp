#include "run/player.h"

#include <cmath>
#include <string_view>

#include "battlefield/default_enemy.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "ui/effects.h"
#include "battlefield/challenges.h"
#include "progression/card_effects.h"
#include "progression/guardians.h"
#include "ui/popups.h"
#include "run/hud.h"

namespace tamsovar {

namespace {

using namespace std::string_view_literals;  // the mode is asked every frame: lengths first

constexpr double card_rage = 7, card_axes = 9;

// A floating damage number over someone's head.
void show_damage_over(instance& who, double amount) {
  who.g.create<show_damage>(who.x, who.y - who.sprite_height())->myDamage = amount;
}

// Whether the gap between two boxes is less than reach; when either has no box, the distance
// between their positions counts.
bool nearer_than(const instance& a, const instance& b, double reach) {
  const auto boxless = [](const instance& i) { return !i.has_mask && !i.sprite_index; };  // bbox's false
  if (boxless(a) || boxless(b)) return std::hypot(a.x - b.x, a.y - b.y) < reach;
  return box_gap_below(a, b, reach);
}

}  // namespace

void run_player::on_create() {
  hud_ = g.create<run_hud>(x, y);  // the stage controller first, before his own state
  mode = "run";
  attack_buffer = 0;
  attack_range = 70;
  hit_check = 0;
  damaged = 0;
  depth = -10;
  set_sprite(run_pose_.get(g.assets));
  // His body, whatever the pose: the swing's reach is the sword's, not his.
  set_mask(body_l, body_t, body_r, body_b);
  alarm[0] = std::ceil(60 / store.game_speed);
  g.create<player_sword>(x, y)->knight = this;
}

bool run_player::swinging() const { return mode == "attack"sv && !truthy(hit_check); }

void run_player::on_step() {
  const double gs = store.game_speed;
  image_speed = gs;  // his animations follow the game speed, so a swing lasts the same game time
  if (!hud_ || truthy(hud_->game_over) || truthy(hud_->game_paused)) return;
  attack_buffer += store.attack_speed * gs;
  if (store.active_slow > 0) attack_buffer -= store.attack_speed * gs / 2;
  // Mid-swing he swings on; only between swings does he look for the nearest enemy (a walk over
  // the whole field), and stands at it when it is in his reach, or runs on.
  if (mode != "attack"sv) {
    auto* e = g.instances.nearest<default_enemy>(x, y);
    const bool at_enemy = e && nearer_than(*this, *e, attack_range);
    if (!at_enemy) {
      if (mode != "run"sv) mode = "run";
      hud_->current_speed = 2;
      set_sprite(run_pose_.get(g.assets));
      if (!g.instances.exists<effect_kickdust>() && g.random(10) < 2) g.create<effect_kickdust>(x - 8, y);
    } else {
      if (mode != "battle"sv) mode = "battle";
      hud_->current_speed = 0;
      set_sprite(idle_pose_.get(g.assets));
      if (reached(attack_buffer, store.attack_buffer_cap)) {
        mode = "attack";
        set_sprite(attack_pose_.get(g.assets));
        image_index = 0;
        attack_buffer = 0;
        g.audio.play("sfx_slash");
      }
    }
  }
  if (attack_buffer > store.attack_buffer_cap) attack_buffer = store.attack_buffer_cap;
  if (damaged > 0) damaged -= gs;
  if (store.hp > store.maxhp) store.hp = store.maxhp;
  if (card_equipped(store, card_axes)) {
    hud_->throw_axe -= gs;
    if (hud_->throw_axe <= 0) {
      hud_->throw_axe = 180;
      g.create<attack_player_axe>(x, y - 8);
    }
  }
  if (truthy(hud_->stage_complete)) x += 2 * gs;
}

void run_player::on_animation_end() {
  if (mode != "attack"sv) return;
  mode = "battle";
  set_sprite(idle_pose_.get(g.assets));
  hit_check = 0;
}

void run_player::hit(default_enemy& e) {
  if (!hud_ || truthy(hud_->game_over) || truthy(hud_->game_paused) || !swinging() || e.damaged > 0) return;
  hud_->tmp_crit_boost = store.active_focus > 0 ? 15 : 0;
  const double crit_roll = g.random(100);
  if (store.critical_chance + hud_->tmp_crit_boost >= crit_roll && e.shield <= 0) {
    const double dmg = store.attack_damage * store.critical_multiplier;
    e.hp -= dmg;
    g.create<show_criticalhit>(e.x, e.y - e.sprite_height() - 20);  // above its number
    show_damage_over(e, dmg);
    e.damaged = 10;
    challenge_headshot_king(store);
    check_critgold(store);
  } else {
    e.damaged = 10;
    if (e.shield <= 0) {
      e.hp -= store.attack_damage;
      show_damage_over(e, store.attack_damage);
    } else {
      e.shield -= 1;  // a shield point takes the whole blow
      show_damage_over(e, 0);
    }
  }
  hit_check = 1;
  g.audio.play("sfx_enemy_hit");
  g.create<effect_blood_hit>(e.x, y - sprite_height() / 2);
  hud_->tmp_lifesteal_boost = store.active_vampire > 0 ? 15 : 0;
  if (store.lifesteal_chance + hud_->tmp_lifesteal_boost >= g.random(100)) {
    store.hp = std::min(store.hp + store.lifesteal_amount, store.maxhp);
    g.create<show_heal_player>(x, y - sprite_height())->myNumber = store.lifesteal_amount;
    g.create<show_lifesteal>(x, y - sprite_height() - 16);
    challenge_bloodthirst(store);
  }
  if (store.perk_lvl_frostblade > 0 && 10 * store.perk_lvl_frostblade > g.random(100) && !truthy(e.boss))
    e.frozen = 180;
  if (card_equipped(store, card_rage)) {
    store.fury += 5;
    if (reached(store.fury, 100)) {
      store.fury = 0;
      g.create<attack_player_fury>(x, y);
    }
  }
}

void run_player::on_timer(int n) {
  if (n != 0) return;
  alarm[0] = round_num(60 / store.game_speed);  // about one tick per second of game time
  if (!hud_ || truthy(hud_->game_over) || truthy(hud_->game_paused)) return;
  regen_tick();
}

void run_player::regen_tick() {
  store.hp += store.regen;
  if (store.active_salve > 0) store.hp += round_num(store.regen * 0.3);
  // the Healer counts what regeneration gives, hurt or not
  challenge_count(store, challenge_healer_id, store.regen);
  if (store.active_poison > 0) {
    const double d = std::ceil(store.hp / 100);
    show_damage_over(*this, d);
    store.hp -= d;
    g.note_hurt("poison");
  }
  tmp_guardian_boost = store.active_lampoil > 0 ? 2 : 0;
  charge_guardians();
  if (truthy(store.auto_guardian)) auto_summon();
}

void run_player::charge_guardians() {
  for (const guardian_info& gi : guardian_table())
    if (store.*gi.level > 0 && store.*gi.ready < store.*gi.readytime) store.*gi.ready += 1 + tmp_guardian_boost;
}

void run_player::auto_summon() {
  if (guardian_on_field(g)) return;
  const bool busy = g.instances.count<default_enemy>() > 2 || near(std::fmod(store.current_stage, 10), 0);
  if (!busy) return;
  for (const guardian_info& gi : guardian_table()) {
    if (!reached(store.*gi.ready, store.*gi.readytime)) continue;
    if (gi.kind == &default_guardian::guardian_phoenix && !(store.hp < 0.95 * store.maxhp)) continue;
    store.*gi.ready = 0;
    summon_guardian(g, gi, gi.auto_y);
    log_rotate(0x00ff00, summon_log_text(gi));
    return;  // a new guardian is on the field at once: one summon per tick
  }
}

void run_player::on_draw(canvas& c) {
  draw_self(c);
  if (damaged > 0)  // the hurt flash
    c.sprite(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, 0xff0000, 1);
}

void player_sword::on_create() {
  set_mask(player::sword_l, player::sword_t, player::sword_r, player::sword_b);
  visible = false;
}

// The creator sets knight only after create returns, hence the null checks.
void player_sword::on_step() {
  if (knight) x = knight->x, y = knight->y;
}

// The array is static because the returned span only points at it. It lists default_enemy alone,
// which is what makes the cast in on_touch valid.
std::span<const kind_info* const> player_sword::touch_kinds() const {
  static const kind_info* const kinds[] = {&default_enemy::kind_def};
  if (knight && knight->swinging()) return kinds;
  return {};
}

void player_sword::on_touch(instance& other) {
  if (knight) knight->hit(static_cast<default_enemy&>(other));
}

}  // namespace tamsovar

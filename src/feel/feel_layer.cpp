#include "feel/feel_layer.h"

#include <algorithm>
#include <cmath>

#include "battlefield/default_enemy.h"
#include "ui/effects.h"
#include "battlefield/enemies.h"
#include "home/menu_screen.h"
#include "platform/game.h"
#include "platform/ini_store.h"
#include "platform/numbers.h"
#include "platform/screen_fit.h"
#include "progression/gold_upgrades.h"
#include "progression/guardian_shots.h"
#include "run/hud.h"
#include "run/player.h"
#include "ui/popups.h"

namespace tamsovar {

namespace {
constexpr double column_width = 56;        // kills this close in one frame share their coins
constexpr double riser_merge_frames = 12;  // a "+N" still this young takes the next kills in
constexpr double tick_share = 0.18;        // a counter closes this share of its gap a frame
constexpr double shake_decay = 0.82;
constexpr double most_shake = 5;
constexpr uint64_t coin_sound_gap = 5;  // frames between two coin sounds, however many land
}  // namespace

feel_settings read_feel_settings(const std::filesystem::path& dir) {
  ini_store ini(dir);
  ini.open(window_settings_file);
  feel_settings s;
  s.reduced_motion = ini.read_real(feel_section, "reduced_motion", 0) > 0.5;
  return s;
}

void install_feel(game& g, const feel_settings& s) { g.feel = std::make_unique<feel_layer>(s); }

double feel_layer::shown(counter c, double actual) const {
  const drawn_counter& d = counter_of(c);
  if (!d.known || d.shown >= actual) return actual;
  // whole numbers while it climbs, so the digits tick rather than blur
  const double v = std::floor(d.shown);
  return std::max(0.0, std::min(v, actual));
}

void feel_layer::offset(double& dx, double& dy) const {
  dx = shake_x_;
  dy = shake_y_;
}

void feel_layer::shake(double pixels) {
  if (settings.reduced_motion) return;
  shake_ = std::min(most_shake, std::max(shake_, pixels));
}

bool feel_layer::target_of(counter which, double& x, double& y) const {
  if (in_battle_) {
    x = 310;
    y = which == counter::gold ? 16 : 40;
    return true;
  }
  // elsewhere only gems have a counter, and only where the screen shows its balance
  if (which == counter::gold || balance_y_ <= 0) return false;
  x = 430, y = balance_y_;
  return true;
}

feel_layer::sign feel_layer::sign_of(const kind_info& k) {
  const size_t at = k.serial();
  if (at >= signs_.size()) signs_.resize(at + 1, sign::unknown);
  sign& s = signs_[at];
  if (s == sign::unknown)
    s = k.is_a(enemy_death::kind_def)          ? sign::kill
        : k.is_a(show_reward::kind_def)        ? sign::reward
        : k.is_a(show_status::kind_def)        ? sign::status
        : k.is_a(show_criticalhit::kind_def)   ? sign::critical
        : k.is_a(show_damage_player::kind_def) ? sign::hurt
        : k.is_a(guardian_spell::kind_def)     ? sign::spell
        : k.is_a(gold_upgrade::kind_def)       ? sign::upgrade
                                               : sign::none;
  return s;
}

void feel_layer::watch_new_instances(game& g) {
  kills_.clear();
  popups_.clear();
  seen_made_ = g.instances.made();
  const auto& all = g.instances.all();
  // the newest instances sit at the end, in creation order: walk back to the last one seen
  size_t from = all.size();
  while (from > 0 && all[from - 1]->id > seen_id_) --from;
  for (size_t i = from; i < all.size(); ++i) {
    const instance& p = *all[i];
    seen_id_ = std::max(seen_id_, p.id);
    const sign what = sign_of(*p.kind);
    if (what == sign::upgrade) upgrade_made_ = true;
    if (p.removed) continue;
    switch (what) {
      case sign::kill: kills_.push_back({p.x, p.y - 48}); break;
      case sign::reward: popups_.push_back({room_width / 2, p.y}); break;
      case sign::status: popups_.push_back({std::clamp(p.x, 40.0, room_width - 40), p.y}); break;
      case sign::critical: shake(2); break;
      case sign::hurt: shake(3); break;
      case sign::spell: shake(4); break;
      case sign::unknown:
      case sign::none:
      case sign::upgrade: break;
    }
  }
}

void feel_layer::fly(counter which, double x, double y, double amount) {
  double tx, ty;
  if (settings.reduced_motion || !target_of(which, tx, ty) || amount <= 0) return;
  // a few coins for a small sum, more for a large one, never more than the sky holds
  const int n = std::clamp(static_cast<int>(std::ceil(std::log2(amount + 1))), 1, 5);
  for (int k = 0; k < n; ++k) {
    const double share = amount / n;
    if (coins_.size() >= most_coins) {
      // the sky is full: the newest coin carries the rest
      coins_.back().value += amount - share * k;
      break;
    }
    coin c;
    c.sx = x + dice_.range(-10, 10);
    c.sy = y + dice_.range(-8, 8);
    c.cx = (c.sx + tx) / 2 + dice_.range(-60, 60);
    c.cy = std::min(c.sy, ty) - dice_.range(20, 90);
    c.age = 0;
    c.delay = k * 3 + dice_.range(0, 3);
    c.duration = 34 + dice_.range(0, 12);
    c.value = share;
    c.which = which;
    coins_.push_back(c);
    drawn_counter& d = which == counter::gold ? gold_ : gems_;
    d.in_flight += share;
    d.still = false;
  }
}

void feel_layer::pay_out(game& g, counter which, double amount, const std::vector<source>& from) {
  std::vector<source> origins = from;
  if (origins.empty()) {
    if (const player* k = g.instances.first<player>()) origins.push_back({k->x, k->y - 40});
    else
      origins.push_back({room_width / 2, room_height / 2});
  }
  // one share per column of the battlefield: a wave felled at once makes a few coins
  std::vector<std::pair<int, source>> columns;
  std::vector<int> weight;
  for (const source& s : origins) {
    const int col = static_cast<int>(std::floor(s.x / column_width));
    auto it = std::find_if(columns.begin(), columns.end(), [&](auto& c) { return c.first == col; });
    if (it == columns.end()) {
      columns.push_back({col, s});
      weight.push_back(1);
    } else {
      ++weight[static_cast<size_t>(it - columns.begin())];
    }
  }
  const double total = static_cast<double>(origins.size());
  for (size_t i = 0; i < columns.size(); ++i) {
    const double share = amount * weight[i] / total;
    const source& s = columns[i].second;
    fly(which, s.x, s.y, share);
    if (which != counter::gold || !in_battle_) continue;
    // "+N" where the gold was paid, gathering the kills that follow in the same place
    auto r = std::find_if(risers_.begin(), risers_.end(), [&](const riser& q) {
      return q.column == columns[i].first && q.age < riser_merge_frames && q.which == which;
    });
    if (r != risers_.end()) r->amount += share;
    else if (risers_.size() < most_risers)
      risers_.push_back({std::clamp(s.x, 24.0, room_width - 24), s.y, 0, share, which, columns[i].first});
  }
}

void feel_layer::step_counter(game& g, drawn_counter& d, counter which, double actual) {
  if (!d.known) {
    d = {};
    d.shown = d.last_actual = actual;
    d.known = true;
    return;
  }
  const double gained = actual - d.last_actual;
  if (gained > 0) pay_out(g, which, gained, which == counter::gold && !kills_.empty() ? kills_ : popups_);
  d.last_actual = actual;
  // spent while coins were on their way: they land with nothing in them
  if (d.in_flight > actual) {
    for (coin& c : coins_)
      if (c.which == which) c.value = 0;
    d.in_flight = 0;
  }
  const double target = actual - d.in_flight;
  if (target <= d.shown) d.shown = target;
  else
    d.shown = std::min(target, d.shown + std::max(1.0, (target - d.shown) * tick_share));
  if (d.pulse > 0) d.pulse -= 1;
  d.still = d.in_flight == 0 && d.shown == actual && d.pulse <= 0 && actual >= 0;
}

void feel_layer::step_coins(game& g) {
  bool gold_landed = false, gem_landed = false;
  bool any_landed = false;
  for (coin& c : coins_) {
    c.age += 1;
    if (c.age < c.delay + c.duration) continue;
    drawn_counter& d = c.which == counter::gold ? gold_ : gems_;
    d.in_flight = std::max(0.0, d.in_flight - c.value);
    d.pulse = pulse_frames;
    d.still = false;
    (c.which == counter::gold ? gold_landed : gem_landed) = true;
    c.age = -1;  // landed
    any_landed = true;
  }
  if (any_landed)
    coins_.erase(std::remove_if(coins_.begin(), coins_.end(), [](const coin& c) { return c.age < 0; }),
                 coins_.end());
  if (gold_landed && frames_ - last_coin_sound_ >= coin_sound_gap) {
    g.audio.play("sfx_coin");
    last_coin_sound_ = frames_;
  }
  if (gem_landed && frames_ - last_gem_sound_ >= coin_sound_gap) {
    g.audio.play("sfx_gem");
    last_gem_sound_ = frames_;
  }
  for (riser& r : risers_) r.age += 1, r.y -= 0.6;
  // all age alike and the newest stand last: the oldest goes first
  if (!risers_.empty() && risers_.front().age > 48)
    risers_.erase(std::remove_if(risers_.begin(), risers_.end(), [](const riser& r) { return r.age > 48; }),
                  risers_.end());
}

void feel_layer::step_boss(game& g) {
  // bosses are few and of their own kinds: asking each kind is cheap, even in a full wave
  // (the boss rows in the kinds' order, picked out once)
  static const std::vector<const enemy_row*> boss_rows = [] {
    std::vector<const enemy_row*> v;
    for (const enemy_row* row : enemy_rows())
      if (row->boss) v.push_back(row);
    return v;
  }();
  // none was live and none has been made since: removals cannot bring one; one was, and the
  // world has not changed since: the same one (it is not dropped, so the pointer holds)
  const default_enemy* boss = nullptr;
  if (boss_seen_at_ == g.instances.changes() + 1 && boss_seen_ && !boss_seen_->removed)
    boss = static_cast<const default_enemy*>(boss_seen_);
  else if (no_boss_made_ != g.instances.made() + 1)
    for (const enemy_row* row : boss_rows)
      if (instance* i = g.instances.first(*row)) {
        boss = static_cast<const default_enemy*>(i);
        break;
      }
  boss_seen_ = boss;
  boss_seen_at_ = g.instances.changes() + 1;
  if (!boss) {
    no_boss_made_ = g.instances.made() + 1;
    boss_alive_ = false;
    boss_id_ = 0;
    if (banner_ > 0) banner_ -= 1;
    // the banner gone as well: until an instance is made, this step would change nothing
    boss_quiet_made_ = banner_ > 0 ? 0 : no_boss_made_;
    return;
  }
  boss_quiet_made_ = 0;
  if (boss->id != boss_id_) {
    boss_id_ = boss->id;
    boss_hp_ = boss->hp;
    banner_ = 150;
    g.audio.play("sfx_boss_arrive");
    shake(3);
  } else if (boss->hp < boss_hp_) {
    shake(2.5);
  }
  boss_alive_ = true;
  boss_hp_ = boss->hp;
  boss_maxhp_ = boss->maxhp;
  boss_name_ = boss->myName;
  if (banner_ > 0) banner_ -= 1;
}

void feel_layer::enter_room(game& g) {
  // a new screen: what was on its way to the old one's counters lands at once
  room_ = g.room();
  in_battle_ = room_ == "rm_maingame";
  room_balance_y_ = room_ == "rm_title" || room_ == "rm_menu_home" ? 26 : room_ == "rm_menu_cards" ? 122 : 0;
  coins_.clear();
  risers_.clear();
  gold_.in_flight = gems_.in_flight = 0;
  banner_ = 0;
  boss_id_ = 0;
  boss_alive_ = false;
  boss_quiet_made_ = 0;
}

void feel_layer::step(game& g) {
  ++frames_;
  // a room is entered by clearing the world, which the world counts among its changes: with
  // none since the last look (most frames) the room is the same
  if (room_at_ != g.instances.changes() + 1) {
    room_at_ = g.instances.changes() + 1;
    if (g.room() != room_) enter_room(g);
  }
  // a battle's counters stand in their own place (target_of): only other screens ask where the
  // gem balance is
  if (!in_battle_) {
    if (room_balance_y_ > 0) {
      balance_y_ = room_balance_y_;
    } else {
      // none live and none made since: removals cannot bring one
      const menu_screen* m = nullptr;
      if (no_menu_made_ != g.instances.made() + 1) m = g.instances.first<menu_screen>();
      if (!m) no_menu_made_ = g.instances.made() + 1;
      balance_y_ = m && m->show_gems ? 122 : 0;
    }
  }
  // none made since the last look (most frames): there is nothing new to see
  const uint64_t made = g.instances.made();
  if (made != seen_made_) {
    watch_new_instances(g);
  } else {
    kills_.clear();
    popups_.clear();
  }
  if (!gold_.still || g.store.gold != gold_.last_actual) step_counter(g, gold_, counter::gold, g.store.gold);
  if (!gems_.still || g.store.gems != gems_.last_actual) step_counter(g, gems_, counter::gems, g.store.gems);
  if (!coins_.empty() || !risers_.empty()) step_coins(g);
  if (in_battle_ && boss_quiet_made_ != made + 1) step_boss(g);
  step_badges(g);
  // the shake settles by itself; its direction is the layer's own roll
  // still (most frames): the last step, or the switch that calmed it, left the offsets at 0
  if (shake_ == 0) return;
  shake_ *= shake_decay;
  if (shake_ < 0.3) shake_ = 0;
  shake_x_ = shake_ > 0 ? std::round(dice_.range(-shake_, shake_)) : 0;
  shake_y_ = shake_ > 0 ? std::round(dice_.range(-shake_, shake_)) : 0;
}

void feel_layer::draw(game& g, canvas& c) {
  draw_boss(g, c);
  draw_wave_count(g, c);
  draw_rewards(g, c);
  draw_badges(g, c);
  draw_outcomes(g, c);
  draw_perk_signs(g, c);
  draw_switch(g, c);
}

}  // namespace tamsovar

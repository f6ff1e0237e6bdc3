#include "progression/gold_upgrades.h"

#include <algorithm>
#include <array>

#include "ui/effect_upgrade.h"
#include "ui/effects.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "ui/format.h"
#include "battle/context.h"
#include "ui/popups.h"

namespace tamsovar {

namespace {

using s = store_record;
using g_up = gold_upgrade;

// Not const: a tune file may set the price rises at start (src/tunables.h).
std::array<gold_upgrade_info, 12> upgrades{{
    {&g_up::btn_upgrade_attackdamage, "Attack\nDamage", &s::attack_damage, 3, &s::cost_attack_damage,
     &s::lvl_attack_damage, 5, 10, 15, 99999999999, "Upgraded Attack Damage"},
    {&g_up::btn_upgrade_attackspeed, "Attack\nSpeed", &s::attack_speed, 0.1, &s::cost_attack_speed,
     &s::lvl_attack_speed, 5, 10, 15, 10, "Upgraded Attack speed"},
    {&g_up::btn_upgrade_maxhealth, "Max\nHealth", &s::maxhp, 5, &s::cost_max_health, &s::lvl_max_health, 5, 10, 6,
     999999999999999, "Upgraded Max Health"},
    {&g_up::btn_upgrade_defense, "Defense", &s::defense, 0.1, &s::cost_defense, &s::lvl_defense, 3, 10, 10, 20,
     "Upgraded Defense"},
    {&g_up::btn_upgrade_regen, "Health\nRegen", &s::regen, 0.05, &s::cost_regen, &s::lvl_regen, 5, 5, 10, 50,
     "Upgraded Regen"},
    {&g_up::btn_upgrade_dodgechance, "Dodge\nChance", &s::dodge_chance, 0.1, &s::cost_dodge, &s::lvl_dodge, 3, 10,
     3, 15, "Upgraded Dodge Chance"},
    {&g_up::btn_upgrade_lifestealchance, "Lifesteal\nChance", &s::lifesteal_chance, 0.1, &s::cost_lifesteal_chance,
     &s::lvl_lifesteal_chance, 5, 5, 10, 20, "Upgraded lifesteal Chance"},
    {&g_up::btn_upgrade_lifestealamount, "Lifesteal\nAmount", &s::lifesteal_amount, 0.25,
     &s::cost_lifesteal_amount, &s::lvl_lifesteal_amount, 5, 5, 10, 999, "Upgraded Lifesteal Amount"},
    {&g_up::btn_upgrade_criticalchance, "Critical\nChance", &s::critical_chance, 0.1, &s::cost_critical_chance,
     &s::lvl_critical_chance, 5, 5, 10, 20, "Upgraded Critical Chance"},
    {&g_up::btn_upgrade_criticalmultiplier, "Critical\nMultiplier", &s::critical_multiplier, 0.25,
     &s::cost_critical_multiplier, &s::lvl_critical_multiplier, 5, 5, 10, 999, "Upgraded Critical Multiplier"},
    {&g_up::btn_upgrade_killgold, "Kill Gold\nBonus", &s::killgold, 1, &s::cost_killgold, &s::lvl_killgold, 5, 3,
     10, 250, "Upgraded Kill Gold Bonus"},
    {&g_up::btn_upgrade_luck, "Luck", &s::luck, 0.1, &s::cost_luck, &s::lvl_luck, 5, 5, 10, 15, "Upgraded Luck"},
}};

constexpr colour white = 0xf4f1e6, yellow = 0xfff07a, orange = 0xf6a63f, green = 0x8fcf5a;

}  // namespace

std::span<const gold_upgrade_info> gold_upgrade_table() { return upgrades; }
std::span<gold_upgrade_info> tunable_gold_upgrades() { return upgrades; }

// With base_step 5, threshold 10 and late_factor 15, reaching level 10 adds 5 + 20 = 25, while
// reaching level 11 adds 5 + 22 + 165 = 192.
double next_upgrade_price(const gold_upgrade_info& u, double price, double new_level) {
  price += u.base_step + 2 * new_level;
  if (new_level > u.threshold) price += u.late_factor * new_level;
  return price;
}

void build_upgrades_tab(game& g) {
  int i = 0;
  for (const gold_upgrade_info& u : upgrades) {
    // Index 5 gives column 1, row 2: the remainder picks the side, the quotient the row.
    g.instances.create_as<gold_upgrade>(*u.kind, menu_column_x(i % 2), menu_row_y(i / 2));
    ++i;
  }
}

void gold_upgrade::on_create() {
  default_upgrade_button::on_create();
  for (const gold_upgrade_info& u : upgrades)
    if (u.kind == kind) info = &u;
  myName = info->label;
  stat_cap_ = info->stat_cap;
  maxxed = 0;
  hold_count = 0;
  repeat = hold_repeat::every_tenth;
  alarm[0] = 15;  // the auto-buy timer
}

// Twelve of these step every battle frame, and the gold changes in about one frame of a
// hundred: most steps find what the face was worked out from unchanged.
void gold_upgrade::on_step() {
  const store_record& s = store;
  if (bits_of(maxxed) != face_of_.maxxed || bits_of(s.gold) != face_of_.gold || bits_of(price()) != face_of_.price ||
      bits_of(s.*(info->stat)) != face_of_.stat || bits_of(s.color_scheme) != face_of_.scheme || !box_kept())
    work_out_face();
}

void gold_upgrade::work_out_face() {
  const store_record& s = store;
  if (reached(s.*(info->stat), stat_cap_)) maxxed = 1;
  image_index = face_frame();  // lit() above
  size_box();
  face_of_ = {bits_of(maxxed), bits_of(s.gold), bits_of(price()), bits_of(s.*(info->stat)), bits_of(s.color_scheme)};
}

// The pace is read as the hold acts: only developer mode buys every frame of a long hold.
void gold_upgrade::on_hold() {
  repeat = truthy(store.devMode) ? hold_repeat::fast_after_120 : hold_repeat::every_tenth;
  default_upgrade_button::on_hold();
}

void gold_upgrade::on_timer(int n) {
  if (n != 0) return;
  // timers count frames, not game time; the buttons drift apart after their first try
  alarm[0] = 30 + round_num(g.random(12));
  // The timer is set again before this test, so it keeps running while auto-upgrade is off and
  // picks up a later switch-on by itself.
  if (truthy(store.auto_upgrade)) purchase();
}

void gold_upgrade::on_tap() { purchase(); }

void gold_upgrade::purchase() {
  // most tries of the auto-buy timers end at the first test
  if (!reached(store.gold, price()) || truthy(maxxed)) return;
  // A finished run buys nothing: the game-over panel's Home button stands over this panel,
  // and its tap must not spend the gold of a run that has ended.
  if (battle_paused(g) || battle_over(g)) return;
  buy();
}

void gold_upgrade::buy() {
  const hud* h = battle_hud(g);
  const double luck = store.luck + (h ? h->luck_boost : 0);
  if (reached(luck, g.random(100))) {
    // it rises over its own row: from the row's top it would climb over the tabs' labels
    auto* pop = create<show_free_upgrade>(x, y + face_height() / 2 - 2);
    pop->depth = depth - 1;
    g.note_bought(kind->name, "gold", 0);
  } else {
    g.note_bought(kind->name, "gold", price());
    store.gold -= price();
  }
  store.*(info->stat) += info->step;
  store.*(info->level) += 1;
  store.*(info->cost) = next_upgrade_price(*info, price(), store.*(info->level));
  store.total_upgrades += 1;
  flash_over(*this);
  log_rotate(green, info->log_text);
}

std::string gold_upgrade::shown_value(bool& boosted) const {
  const hud* h = g.instances.first<hud>();
  const double stat = store.*(info->stat);
  boosted = false;
  auto percent = [&](double boost) {
    boosted = boost > 0;
    return calc_number(stat + boost) + "%";
  };
  if (kind == &btn_upgrade_criticalchance) return percent(h ? h->tmp_crit_boost : 0);
  if (kind == &btn_upgrade_lifestealchance) return percent(h ? h->tmp_lifesteal_boost : 0);
  if (kind == &btn_upgrade_luck) return percent(h ? h->luck_boost : 0);
  if (kind == &btn_upgrade_regen && store.active_salve > 0) {
    // what a regen tick gives under the salve
    boosted = true;
    // A regen of 10 shows 20, and one of 40 shows 52.
    return calc_number(stat > 33 ? round_num(1.3 * stat) : stat + 10);
  }
  return calc_number(stat);
}

void gold_upgrade::on_draw(canvas& c) {
  draw_left_label(c);
  text_style st;
  st.font = font_id::small;
  st.h = halign::right;
  st.v = valign::middle;
  bool boosted = false;
  const std::string value = shown_value(boosted);
  const colour value_colour = boosted ? orange : white;
  // value in the middle of the cell, the price at its right edge
  if (truthy(maxxed)) {
    draw_text_rim(c, x + 36, y - 1, value, value_colour, st);
    draw_text_rim(c, right_edge(), y - 1, "Max", yellow, st);
    return;
  }
  const std::string cost = calc_number(price());
  draw_text_rim(c, right_edge(), y - 1, cost, yellow, st);
  const sprite_asset* coin = g.assets.sprite("spr_icon_gold");
  const double coin_w = coin ? coin->width() : 0;
  const double coin_l = right_edge() - c.text_width(cost, st) - 4 - coin_w;
  if (coin) c.sprite(coin, 0, coin_l + coin_w / 2, y - 2);
  // The longest values beside the longest prices ("1000000G" twice) leave the value less
  // room than the small type needs between the label and the coin: it takes the label's type.
  text_style label_st;
  label_st.font = font_id::tiny;
  label_st.line_gap = -2;
  const double label_r = x - face_width() / 2 + 8 + c.text_width(myName, label_st);
  const double value_r = std::min(x + 36, coin_l - 4);
  if (value_r - c.text_width(value, st) < label_r + 4) st.font = font_id::tiny;
  draw_text_rim(c, value_r, y - 1, value, value_colour, st);
}

void gold_upgrade::describe(field_sink& out) const {
  default_upgrade_button::describe(out);
  out.number("stat_cap", stat_cap_);
  out.number("maxxed", maxxed);
  out.number("price", price());
}

}  // namespace tamsovar

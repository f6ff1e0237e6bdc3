/*
 * Runs the battle's consumable items from one table whose rows pair a button kind with its label,
 * stock field, effect and log line. Building the tab creates one button per row, and each button
 * finds its row again by its kind. The usable check, the count, the tap and the drawing then all
 * read that row, while stocks and timers live in the store. A row with a null stock field is the
 * combined use, which works on the five timed items instead.
 */
#include "progression/run_items.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ui/effect_upgrade.h"
#include "ui/effects.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "battlefield/challenges.h"
#include "ui/format.h"
#include "battle/context.h"
#include "ui/popups.h"

namespace tamsovar {

namespace {

using s = store_record;
using ib = item_button;

// Timers count 60 to the second: 3600 is the labels' 60s, and 18000 equals five single uses.
constexpr double minute = 3600, five_minutes = 18000;
constexpr colour yellow = 0xfff07a, green = 0x8fcf5a;

// The timed items Use All spends, by their stock and their timer.
constexpr std::array<std::pair<double s::*, double s::*>, 5> timed_items{{
    {&s::have_salve, &s::active_salve},
    {&s::have_clover, &s::active_clover},
    {&s::have_focuspill, &s::active_focus},
    {&s::have_lampoil, &s::active_lampoil},
    {&s::have_vampirefang, &s::active_vampire},
}};

void heal_popup(item_button& b, double amount) {
  // Stands at the top of the Knight's sprite; without a player the popup is skipped but the
  // healing stands.
  if (player* k = b.g.instances.first<player>())
    b.g.create<show_heal_player>(k->x, k->y - k->sprite_height())->myNumber = amount;
}

void use_potion(ib& b) {
  const double heal = 0.15 * b.store.maxhp;
  b.store.hp += heal;
  heal_popup(b, heal);
}
void use_mega_potion(ib& b) {
  b.store.hp = b.store.maxhp;
  heal_popup(b, b.store.maxhp);
}
void use_lure(ib& b) { b.store.active_lures += 3; }
void use_chicken(ib& b) { b.store.attack_damage += 5; }
void use_focus(ib& b) { b.store.active_focus += minute; }
void use_vampire(ib& b) { b.store.active_vampire += minute; }
void use_clover(ib& b) { b.store.active_clover += minute; }
void use_lampoil(ib& b) { b.store.active_lampoil += minute; }
void use_salve(ib& b) { b.store.active_salve += minute; }
void use_all(ib& b) {
  // Nothing is checked here: usable() must already have found five of each, or a stock would go
  // negative.
  for (auto [held, timer] : timed_items) {
    b.store.*held -= 5;
    b.store.*timer += five_minutes;
  }
}

const std::array<run_item_info, 10> items{{
    {&ib::btn_item_potion, "Potion\nRestores 15% HP", &s::have_potion, true, false, use_potion, "Used Potion"},
    {&ib::btn_item_megapotion, "Mega Potion\nRestores Full HP", &s::have_mega_potion, true, false, use_mega_potion,
     "Used Mega Potion"},
    {&ib::btn_item_monsterlure, "Monster Lure\nAttract More Enemies", &s::have_lure, false, false, use_lure,
     "Used Monster Lure"},
    {&ib::btn_item_chicken, "Chicken\n+5 Attack Damage", &s::have_chicken, false, true, use_chicken, "Ate Chicken"},
    {&ib::btn_item_focuspill, "Focus Pill\n+15% Critical +60s", &s::have_focuspill, false, true, use_focus,
     "Used Focus Pill"},
    {&ib::btn_item_vampirefang, "Vampire Fang\n+15% Lifesteal +60s", &s::have_vampirefang, false, true,
     use_vampire, "Used Vampire Fang"},
    {&ib::btn_item_clover, "Lucky Clover\n+7% Luck +60s", &s::have_clover, false, true, use_clover,
     "Used Lucky Clover"},
    {&ib::btn_item_lampoil, "Lamp Oil\nGuardian Speed +60s", &s::have_lampoil, false, true, use_lampoil,
     "Used Lamp Oil"},
    {&ib::btn_item_healingsalve, "Healing Salve\n+30% Regen +60s", &s::have_salve, false, true, use_salve,
     "Used Healing Salve"},
    {&ib::btn_item_all, "Use All\nAll effects +5min", nullptr, false, true, use_all, "Used All Effect Items"},
}};

}  // namespace

std::span<const run_item_info> run_item_table() { return items; }

void build_items_tab(game& g) {
  int i = 0;
  for (const run_item_info& it : items) {
    // Use All, the tenth row with i = 9, lands in column 1 of row 4.
    g.instances.create_as<item_button>(*it.kind, menu_column_x(i % 2), menu_row_y(i / 2));
    ++i;
  }
}

void item_button::on_create() {
  default_upgrade_button::on_create();
  // All items share this class, so the kind given at creation picks the row; a kind absent from
  // the table would leave info null for the lines below.
  for (const run_item_info& it : items)
    if (it.kind == kind) info = &it;
  myName = info->label;
  repeat = info->fast ? hold_repeat::fast_after_120 : hold_repeat::every_tenth;
}

bool item_button::usable() const {
  if (!info->held) {
    for (auto [held, timer] : timed_items)
      if (!(store.*held > 4)) return false;
    return true;
  }
  if (!(store.*(info->held) > 0)) return false;
  // At full health a potion is refused, so a held press stops using up the stock.
  return !info->heals || store.hp < store.maxhp;
}

double item_button::shown_count() const {
  if (info->held) return store.*(info->held);
  double least = store.*(timed_items[0].first);
  for (auto [held, timer] : timed_items) least = std::min(least, store.*held);
  // The scarcest stock decides: with 12, 7, 20, 9 and 31 held, 7 / 5 gives 1 use.
  return std::floor(least / 5);
}

void item_button::on_tap() {
  // Checked at every repeat of a hold, since the previous use may have emptied the stock or filled
  // the health.
  if (!usable() || battle_over(g)) return;
  flash_over(*this);
  if (info->held) store.*(info->held) -= 1;  // Use All takes its five of each itself
  info->use(*this);
  log_rotate(green, info->log_text);
  // Five each of five items makes 25, so the challenge advances as if they were used singly.
  const int counted = info->held ? 1 : 25;
  for (int i = 0; i < counted; ++i) challenge_item_master(store);
}

void item_button::on_draw(canvas& c) {
  draw_left_label(c);
  text_style st;
  st.font = font_id::small;
  st.h = halign::right;
  st.v = valign::middle;
  draw_text_rim(c, right_edge(), y - 1, "x" + calc_number(shown_count()), yellow, st);
}

}  // namespace tamsovar

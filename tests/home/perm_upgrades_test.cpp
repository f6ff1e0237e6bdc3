/*
 * Checks the permanent upgrades at two levels: buy_perm_upgrade on a bare record for prices, steps
 * and caps, and the upgrade screen with a tapping or holding finger for timing, faces and saving.
 * Each upgrade row points to its own cost, level and base fields in the record, so one test body
 * can go through all of them. The last tests follow a purchase into the save file, the next run's
 * stats, the speed button and the guidebook's figures.
 */
#include "home/perm_upgrades.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ui/effect_upgrade.h"
#include "home/guidebook.h"
#include "home/home_buttons.h"
#include "menu_fixture.h"
#include "platform/numbers.h"
#include "progression/game_speed.h"
#include "state/save_file.h"

namespace tamsovar {
namespace {

using testing::on_menu;
using B = btn_perm_upgrade;

// Finds the upgrade sold by a kind. It throws when there is none, so a wrong table row ends the
// test with a message instead of a null dereference.
const perm_upgrade& row_of(const kind_info& k) {
  const perm_upgrade* u = perm_upgrade_of(k);
  if (!u) throw std::runtime_error("not a permanent upgrade");
  return *u;
}

TEST(perm_upgrades, prices_levels_and_caps_follow_each_upgrades_rule_from_a_fresh_record) {
  struct row {
    const kind_info* kind;
    double prices[8];   // all zero: the price run of its group
    int to_cap;         // purchases until it stops; 0: no practical end
    double last_value;  // the base value once stopped
  };
  // The plain run rises by 15, then by 5 more each time: 5, 20, 40, 65, 95, 130. The steep run has
  // the same first five prices, then jumps by 95 to 190.
  const double plain[8] = {5, 20, 40, 65, 95, 130, 170, 215};
  const double steep[8] = {5, 20, 40, 65, 95, 190, 300, 425};
  // The caps follow from step and start value. The speed ceiling, for example, starts at 2 and
  // gains 0.25 per purchase, so 12 purchases bring it to 5.
  const row rows[] = {
      {&B::btn_perm_attackdamage, {}, 0, 0},
      {&B::btn_perm_attackspeed, {}, 80, 5},
      {&B::btn_perm_maxhealth, {}, 0, 0},
      {&B::btn_perm_criticalchance, {}, 150, 15},
      {&B::btn_perm_criticalmultiplier, {}, 238, 25.05},
      {&B::btn_perm_dodgechance, {}, 70, 7},
      {&B::btn_perm_regen, {}, 200, 10},
      {&B::btn_perm_lifestealchance, {}, 150, 15},
      {&B::btn_perm_lifestealamount, {}, 190, 20},
      {&B::btn_perm_luck, {}, 100, 10},
      {&B::btn_perm_defense, {5, 20, 40, 105, 185, 280, 390, 515}, 150, 15},
      {&B::btn_perm_killgold, {5, 14, 25, 78, 143, 220, 309, 410}, 150, 150},
      {&B::btn_perm_gamespeed, {5, 20, 40, 65, 105, 150, 200, 255}, 12, 5},
  };
  for (const row& r : rows) {
    const perm_upgrade& u = row_of(*r.kind);
    SCOPED_TRACE(r.kind->name);
    const bool given = r.prices[0] > 0;
    const bool first_three = r.kind == &B::btn_perm_attackdamage || r.kind == &B::btn_perm_attackspeed ||
                             r.kind == &B::btn_perm_maxhealth;
    const double* expected = given ? r.prices : first_three ? plain : steep;
    store_record s;
    // So many gems that the price never refuses a purchase; a refusal below can only come from the
    // cap.
    s.gems = 1e300;
    for (int i = 0; i < 8; ++i) {
      // Price and level are read before the purchase, so the first pass sees the fresh record: the
      // first price and level 1.
      EXPECT_EQ(s.*u.cost, expected[i]) << "purchase " << i + 1;
      EXPECT_EQ(s.*u.level, i + 1);
      ASSERT_TRUE(buy_perm_upgrade(s, u));
    }
    if (r.to_cap == 0) {
      for (int i = 8; i < 1000; ++i) ASSERT_TRUE(buy_perm_upgrade(s, u));
      continue;
    }
    // Counts on from the eight purchases above. The bound of 2000 ends the loop even if a cap
    // never takes hold.
    int bought = 8;
    while (bought < 2000 && buy_perm_upgrade(s, u)) ++bought;
    EXPECT_EQ(bought, r.to_cap);
    // The base is the sum of many small steps such as 0.05, which binary fractions cannot hold
    // exactly, hence the tolerance.
    EXPECT_NEAR(s.*u.base, r.last_value, 1e-6);
    EXPECT_TRUE(perm_capped(s, u));
    EXPECT_EQ(s.*u.level, r.to_cap + 1);
  }
}

TEST(perm_upgrades, a_purchase_takes_the_full_price_or_nothing) {
  for (const perm_upgrade& u : perm_upgrades()) {
    SCOPED_TRACE(u.kind->name);
    store_record s;
    s.*u.cost = 40;
    // One gem short of the price. Gems, base, cost and level must all stay as they were; at
    // exactly 40 the purchase goes through and leaves 0.
    s.gems = 39;
    const double base = s.*u.base;
    EXPECT_FALSE(buy_perm_upgrade(s, u));
    EXPECT_EQ(s.gems, 39);
    EXPECT_EQ(s.*u.base, base);
    EXPECT_EQ(s.*u.cost, 40);
    EXPECT_EQ(s.*u.level, 1);
    s.gems = 40;
    EXPECT_TRUE(buy_perm_upgrade(s, u));
    EXPECT_EQ(s.gems, 0);
    EXPECT_NEAR(s.*u.base, base + u.step, 1e-9);
  }
}

TEST(perm_upgrades, five_gems_buy_any_one_upgrade_once_on_the_screen_and_its_face_turns_grey) {
  for (const perm_upgrade& u : perm_upgrades()) {
    SCOPED_TRACE(u.kind->name);
    on_menu f("rm_menu_upgrades", 5);
    auto& b = f.of<btn_perm_upgrade>(*u.kind);
    EXPECT_EQ(b.label(), u.label);
    EXPECT_EQ(b.image_index, f.s().color_scheme);
    f.tap_on(b);
    EXPECT_EQ(f.s().gems, 0);
    // The price has moved on to the second of its run, which is 14 for kill gold and 20 for the
    // others.
    EXPECT_EQ(f.s().*u.cost, u.kind == &B::btn_perm_killgold ? 14 : 20);
    EXPECT_EQ(f.tg->instances.count<effect_upgrade>(), 1u);
    f.tap_on(b);  // nothing left: nothing happens
    EXPECT_EQ(f.s().*u.level, 2);
    EXPECT_EQ(b.image_index, 0);
  }
}

TEST(perm_upgrades, holding_buys_on_the_first_frame_then_every_tenth_and_in_developer_mode_every_frame_past_120) {
  struct row {
    bool dev;
    int frames, buys;
  };
  // A normal hold buys on frame 1 and then on frames 10, 20, 30 and so on: 60 frames give 1 + 6 =
  // 7, and 120 give 13. In developer mode frames 121 to 130 each buy as well, which makes 13 + 10
  // = 23.
  const row rows[] = {
      {false, 1, 1},    {false, 9, 1},   {false, 60, 7},  {false, 120, 13},
      {false, 130, 14}, {true, 120, 13}, {true, 130, 23},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.frames) + (r.dev ? " dev" : ""));
    on_menu f("rm_menu_upgrades", 1e12);
    f.s().devMode = r.dev;
    f.run(1);
    auto& b = f.of<btn_perm_upgrade>(B::btn_perm_maxhealth);
    f.hold(b, r.frames);
    EXPECT_EQ(f.s().lvl_perm_max_health, 1 + r.buys);
    EXPECT_EQ(f.s().perm_maxhp, 25 + 5 * r.buys);
    // the release reset the count: the next hold buys on its first frame again
    f.hold(b, 1);
    EXPECT_EQ(f.s().lvl_perm_max_health, 2 + r.buys);
  }
}

TEST(perm_upgrades, a_capped_upgrade_shows_max_and_a_grey_face_and_sells_no_more) {
  on_menu f("rm_menu_upgrades", 1e12);
  auto& dodge = f.of<btn_perm_upgrade>(B::btn_perm_dodgechance);
  auto& speed = f.of<btn_perm_upgrade>(B::btn_perm_gamespeed);
  EXPECT_EQ(perm_value_text(f.s(), *speed.row), "2%");
  f.hold(dodge, 700);  // 70 purchases take 691 frames
  // Twelve purchases, on frame 1 and then on frames 10 to 110, reach the ceiling of 5. The rest of
  // the hold must buy nothing.
  f.hold(speed, 200);
  EXPECT_NEAR(f.s().perm_dodge_chance, 7, 1e-9);
  EXPECT_EQ(f.s().lvl_perm_dodge, 71);
  EXPECT_EQ(f.s().max_gamespeed, 5);
  EXPECT_EQ(f.s().lvl_perm_gamespeed, 13);
  EXPECT_EQ(perm_value_text(f.s(), *speed.row), "5%");
  // Taken after both caps are reached, so that any later sale would show as missing gems.
  const double gems = f.s().gems;
  f.hold(dodge, 30);
  f.hold(speed, 30);
  EXPECT_EQ(f.s().gems, gems);
  for (auto* b : {&dodge, &speed}) {
    EXPECT_EQ(b->maxxed, 1);
    EXPECT_EQ(b->image_index, 0);
  }
  // A screen entered with the cap reached refuses a finger that lands in its first frame,
  // before the buttons' own first frame has marked them.
  f.tg->room_goto("rm_menu_upgrades");  // between frames: the room is built at once
  // The button is looked up afresh because dodge refers to the one on the screen before the room
  // change.
  f.hold(f.of<btn_perm_upgrade>(B::btn_perm_dodgechance), 1);
  EXPECT_EQ(f.s().lvl_perm_dodge, 71);
  EXPECT_EQ(f.s().gems, gems);
}

TEST(perm_upgrades, a_purchase_reaches_the_file_through_home_and_the_next_run_through_its_stats) {
  on_menu f("rm_menu_upgrades", 25);
  // Puts the starting values in the file. Without this the check after the purchases would find no
  // key, rather than the old value of 25.
  save_game(f.g());
  f.tap_on(f.of<btn_perm_upgrade>(B::btn_perm_maxhealth));
  f.tap_on(f.of<btn_perm_upgrade>(B::btn_perm_attackdamage));
  EXPECT_EQ(f.saved("perm_maxhp"), 25);  // no save at the purchase itself
  f.tap_on(f.one<btn_home_menu>());
  // Home prepares the next run in its first frames, so a few must pass before the run's stats are
  // read.
  f.run(5);
  ASSERT_EQ(f.room(), "rm_menu_home");
  EXPECT_EQ(f.saved("perm_maxhp"), 30);
  EXPECT_EQ(f.saved("gems"), 15);
  // home's Start Run prepared the next run from the raised base values
  EXPECT_EQ(f.s().maxhp, 30);
  EXPECT_EQ(f.s().hp, 30);
  EXPECT_EQ(f.s().attack_damage, 6);
}

TEST(perm_upgrades, the_bought_speed_ceiling_bounds_the_speed_button_of_the_next_run) {
  on_menu f("rm_menu_upgrades", 25);
  auto& speed = f.of<btn_perm_upgrade>(B::btn_perm_gamespeed);
  f.tap_on(speed);
  f.tap_on(speed);  // 5 + 20 gems: two steps of 0.25
  ASSERT_EQ(f.s().max_gamespeed, 2.5);
  // Each pass works out the next speed before the loop header stores it, so the starting 1 is not
  // in the list. After the ceiling of 2.5 the button wraps round to 1.
  std::vector<double> steps;
  for (double v = 1; steps.size() < 8; steps.push_back(v)) v = next_game_speed(v, f.s().max_gamespeed);
  EXPECT_EQ(steps, (std::vector<double>{1.25, 1.5, 1.75, 2, 2.25, 2.5, 1, 1.25}));
}

TEST(perm_upgrades, the_guidebook_states_the_figures_the_upgrades_and_the_shop_sell_by) {
  struct row {
    int page;
    const char* name;
    const char* note;
  };
  // The part after the slash is the step and cap of the permanent upgrade. Dodge ends at 7%, which
  // is what 70 purchases of 0.10 reach in the first test's table.
  const row rows[] = {
      {1, "Attack Damage", "+3 / +3"},  // neither cap is ever met
      {1, "Attack Speed", "+0.10 to 10 / +0.05 to 5"},
      {1, "Regen", "+0.05 to 50 / +0.05 to 10"},
      {1, "Dodge Chance", "+0.10% to 15% / +0.10% to 7%"},
      {1, "Luck", "+0.10% to 15% / +0.10% to 10%"},
      {1, "Kill Gold Bonus", "+1 to 250 / +1 to 150"},
      {3, "Potion", "20 gems"},
      {3, "Mega Potion", "90 gems"},
      {3, "Healing Salve", "30 gems"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto entries = guide_entries(r.page);
    auto e = std::find_if(entries.begin(), entries.end(), [&](const guide_entry& g) { return g.name == r.name; });
    ASSERT_NE(e, entries.end());
    EXPECT_EQ(e->note, r.note);
  }
  // A wider check on the same two pages: entries not listed above must carry a note as well.
  for (int page : {1, 3})
    for (const auto& e : guide_entries(page)) EXPECT_FALSE(e.note.empty()) << e.name;
}

}  // namespace
}  // namespace tamsovar

/*
 * Checks the buttons that sell stat upgrades for gold: price growth, what stops a purchase, free
 * rolls, holding, automatic buying, and what the button shows. Each case builds a fresh
 * menu_battle, writes the starting state straight into its store and controller, and finds the
 * button by kind. Rules of the sale are tested by calling purchase() directly, timing by running
 * frames with a hold or a tap. Face, tap box and the maxxed mark are refreshed in the button's
 * step, so a frame must run between changing the store and checking them. Luck is set to 0
 * wherever an exact charge matters, because a free roll leaves the gold untouched.
 */
#include "progression/gold_upgrades.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/effects.h"
#include "menu_fixture.h"
#include "platform/numbers.h"
#include "run/hud.h"
#include "state/store.h"

namespace tamsovar {
namespace {

using testing::menu_battle;
using g_up = gold_upgrade;

TEST(gold_upgrades, prices_grow_by_the_base_step_and_past_the_threshold_by_the_late_factor) {
  struct row {
    const kind_info* kind;
    std::vector<double> prices;  // price of the 1st, 2nd ... purchase
  };
  // The increase itself grows by a fixed amount, then jumps at the threshold. Attack damage rises
  // by 9, 11, 13 and so on to 25 (133 to 158), then by 192, 209 and 226. Each list runs past its
  // own threshold so that both stretches are covered.
  const row rows[] = {
      {&g_up::btn_upgrade_attackdamage, {5, 14, 25, 38, 53, 70, 89, 110, 133, 158, 350, 559, 785}},
      {&g_up::btn_upgrade_regen, {5, 14, 25, 38, 53, 130, 219, 320}},
      {&g_up::btn_upgrade_killgold, {5, 14, 25, 78, 143, 220}},
      {&g_up::btn_upgrade_dodgechance, {5, 12, 21, 32, 45, 60, 77, 96, 117, 140, 198, 261}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.kind->name);
    menu_battle m;
    m.store().luck = 0;
    auto* b = m.find<g_up>(*r.kind);
    ASSERT_NE(b, nullptr);
    // The table entry holds member pointers into the store, so one loop can read any upgrade's
    // stat and level. The starting value is kept because the stats need not begin at 0.
    const double stat0 = m.store().*(b->info->stat);
    for (size_t i = 0; i < r.prices.size(); ++i) {
      EXPECT_EQ(b->price(), r.prices[i]) << "purchase " << i + 1;
      // Exactly the price is on hand, so ending at 0 proves both that equality is enough and that
      // the charge is the price quoted beforehand.
      m.store().gold = b->price();
      b->purchase();
      EXPECT_EQ(m.store().gold, 0);
    }
    const double n = static_cast<double>(r.prices.size());
    // Levels start at 1, not 0, so n purchases end at 1 + n, while total_upgrades counts from 0.
    EXPECT_EQ(m.store().*(b->info->level), 1 + n);
    EXPECT_NEAR(m.store().*(b->info->stat), stat0 + n * b->info->step, 1e-9);
    EXPECT_EQ(m.store().total_upgrades, n);
  }
}

TEST(gold_upgrades, every_upgrade_first_costs_five_and_raises_its_own_stat_by_its_step) {
  menu_battle m;
  m.store().luck = 0;
  const double hp = m.store().hp;
  // The auto-upgrade test below relies on this count as well: its final total is 2 + 12.
  ASSERT_EQ(gold_upgrade_table().size(), 12u);
  for (const gold_upgrade_info& u : gold_upgrade_table()) {
    SCOPED_TRACE(u.kind->name);
    auto* b = m.find<g_up>(*u.kind);
    ASSERT_NE(b, nullptr);
    // All the buttons share one battle, so this also shows that buying one upgrade leaves the
    // prices of the others alone.
    EXPECT_EQ(b->price(), 5);
    const double before = m.store().*(u.stat);
    m.store().gold = 7;
    b->purchase();
    EXPECT_EQ(m.store().gold, 2);
    EXPECT_NEAR(m.store().*(u.stat) - before, u.step, 1e-9);
  }
  EXPECT_EQ(m.store().hp, hp);  // Max Health raised the maximum only
}

TEST(gold_upgrades, a_purchase_needs_the_gold_a_running_game_and_a_stat_below_its_cap) {
  struct row {
    const char* why;
    double gold;
    double crit;
    bool paused, over;
  };
  // Each row breaks one condition and keeps the others good: 4 gold is one short of the first
  // price of 5, and 20 is the cap of critical chance.
  const row rows[] = {
      {"short of gold", 4, 0, false, false},
      {"paused", 100, 0, true, false},
      {"run over", 100, 0, false, true},
      {"at the cap", 100, 20, false, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.why);
    menu_battle m;
    m.store().gold = r.gold;
    m.store().critical_chance = r.crit;
    m.h->game_paused = r.paused;
    m.h->game_over = r.over;
    m.tg.run(1);
    auto* b = m.find<g_up>(g_up::btn_upgrade_criticalchance);
    // Called directly, so the refusal has to come from purchase() itself and not from an unlit
    // face or an ignored tap.
    b->purchase();
    EXPECT_EQ(m.store().gold, r.gold);
    EXPECT_EQ(m.store().lvl_critical_chance, 1);
    EXPECT_EQ(m.store().total_upgrades, 0);
  }
}

TEST(gold_upgrades, the_cap_is_reached_by_decimal_steps_and_then_the_button_shows_max_for_good) {
  menu_battle m;
  m.store().luck = 0;
  m.store().critical_chance = 19;
  m.store().gold = 1e9;
  auto* b = m.find<g_up>(g_up::btn_upgrade_criticalchance);
  // Fifteen tries for ten possible steps: the last five must be refused. Adding 0.1 repeatedly is
  // inexact in binary, so the sum may miss 20 by a hair, and the cap must still stop an eleventh
  // step.
  for (int i = 0; i < 15; ++i) {
    b->purchase();
    m.tg.run(1);
  }
  EXPECT_EQ(m.store().lvl_critical_chance, 11);  // ten steps of 0.1 reach 20
  EXPECT_EQ(b->maxxed, 1);
  EXPECT_FALSE(b->lit());
  m.store().critical_chance = 5;  // even if the stat falls back, this button stays done
  m.tg.run(1);
  EXPECT_EQ(b->maxxed, 1);
}

TEST(gold_upgrades, a_free_roll_charges_nothing_yet_raises_the_price_and_needs_the_gold_on_hand) {
  menu_battle m;
  m.store().luck = 100;
  auto* b = m.find<g_up>(g_up::btn_upgrade_attackdamage);
  m.store().gold = 4;  // free or not, the price must be on hand
  b->purchase();
  EXPECT_EQ(m.store().lvl_attack_damage, 1);
  m.store().gold = 5;
  b->purchase();
  EXPECT_EQ(m.store().gold, 5);
  EXPECT_EQ(m.store().lvl_attack_damage, 2);
  EXPECT_EQ(b->price(), 14);
  EXPECT_EQ(m.store().total_upgrades, 1);
  // One popup for two calls: the refused purchase must not announce a free upgrade.
  EXPECT_EQ(m.g().instances.count<show_free_upgrade>(), 1);
}

TEST(gold_upgrades, the_free_chance_is_luck_plus_the_clover_boost) {
  menu_battle m(7);
  m.store().luck = 15;
  m.store().active_clover = 1e6;
  m.tg.run(1);
  ASSERT_EQ(m.h->luck_boost, 7);
  auto* b = m.find<g_up>(g_up::btn_upgrade_attackdamage);
  int free = 0;
  const int tries = 4000;
  for (int i = 0; i < tries; ++i) {
    // Even a free purchase raises the price. Without this reset the next call would be refused for
    // lack of gold, leave the 5 untouched and be counted as free.
    m.store().cost_attack_damage = 5;
    m.store().gold = 5;
    b->purchase();
    if (m.store().gold == 5) ++free;
  }
  // 15 + 7 gives 22 %. Over 4000 tries the standard deviation is about 0.0065, so the margin is
  // nearly four of them.
  EXPECT_NEAR(free / double(tries), 0.22, 0.025);
}

TEST(gold_upgrades, a_hold_buys_on_the_first_frame_then_every_tenth_and_only_developer_mode_every_frame_past_120) {
  struct row {
    int frames;
    bool dev;
    double bought;
  };
  // A 30-frame hold buys on frames 1, 10, 20 and 30. At 130 frames that makes 1 + 13 = 14; in
  // developer mode it is 13 up to frame 120, then one on each of the last ten, 23 in all.
  const row rows[] = {{1, false, 1}, {9, false, 1}, {30, false, 4}, {130, false, 14}, {130, true, 23}};
  for (const row& r : rows) {
    // The added 1000 tells the two 130-frame rows apart in a failure message.
    SCOPED_TRACE(r.frames + (r.dev ? 1000 : 0));
    menu_battle m;
    m.store().luck = 0;
    m.store().devMode = r.dev;
    m.store().gold = 1e12;
    auto* b = m.find<g_up>(g_up::btn_upgrade_defense);
    m.hold(*b, r.frames);
    EXPECT_EQ(m.store().lvl_defense, 1 + r.bought);
    EXPECT_EQ(b->hold_count, 0);
  }
}

TEST(gold_upgrades, auto_upgrade_buys_fifteen_frames_after_the_tab_is_built_in_creation_order_with_the_gold_left) {
  menu_battle m;
  m.store().luck = 0;
  m.store().auto_upgrade = 1;
  m.store().gold = 12;  // two of them can be paid
  // rebuild the tab now, so its timers start from a known frame: the tap's press frame
  m.tap(*m.find(tab_button::btn_upgrades));
  // Checked one frame before the purchase and again right on it, so a timer that is off by one in
  // either direction fails.
  m.tg.run(13);
  EXPECT_EQ(m.store().gold, 12);
  m.tg.run(1);
  EXPECT_EQ(m.store().lvl_attack_damage, 2);
  EXPECT_EQ(m.store().lvl_attack_speed, 2);
  EXPECT_EQ(m.store().lvl_max_health, 1);
  EXPECT_EQ(m.store().gold, 2);
  // then each button on its own timer of 30 to 42 frames
  m.store().gold = 1e9;
  // 29 frames is one short of the earliest timer and 29 + 13 = 42 is the latest. A second round
  // needs at least 60, so each of the twelve buttons buys exactly once.
  m.tg.run(29);
  EXPECT_EQ(m.store().total_upgrades, 2);
  m.tg.run(13);
  EXPECT_EQ(m.store().total_upgrades, 14);
}

TEST(gold_upgrades, auto_upgrade_buys_nothing_while_paused_off_or_on_another_tab) {
  struct row {
    const char* why;
    double setting;
    bool paused;
    const kind_info* tab;
  };
  const row rows[] = {
      {"setting off", 0, false, &tab_button::btn_upgrades},
      {"paused", 1, true, &tab_button::btn_upgrades},
      {"items tab", 1, false, &tab_button::btn_items},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.why);
    menu_battle m;
    m.store().auto_upgrade = r.setting;
    m.store().gold = 1e9;
    m.tap(*m.find(*r.tab));
    m.h->game_paused = r.paused;
    // Long enough for the first purchase at fifteen frames and several of the later timers, so a
    // purchase that was merely delayed would still show up.
    m.tg.run(200);
    EXPECT_EQ(m.store().total_upgrades, 0);
  }
}

TEST(gold_upgrades, the_face_and_the_tap_box_follow_whatever_changed_behind_them_by_the_next_step) {
  struct row {
    const char* why;
    double gold;  // before the change: the price is 5
    void (*change)(store_record& s, gold_upgrade& b);
  };
  const row rows[] = {
      {"the gold reaches the price", 4, [](store_record& s, gold_upgrade& b) { s.gold = b.price(); }},
      {"the gold falls short", 100, [](store_record& s, gold_upgrade& b) { s.gold = b.price() - 1; }},
      {"the price rises past the gold", 100, [](store_record& s, gold_upgrade&) { s.cost_critical_chance = 1e6; }},
      {"the price falls to the gold", 4, [](store_record& s, gold_upgrade&) { s.cost_critical_chance = 4; }},
      {"another colour scheme", 100, [](store_record& s, gold_upgrade&) { s.color_scheme = 3; }},
      {"the stat reaches its cap", 100, [](store_record& s, gold_upgrade&) { s.critical_chance = 20; }},
      {"marked at the cap", 100, [](store_record&, gold_upgrade& b) { b.maxxed = 1; }},
      {"a wider face", 100, [](store_record&, gold_upgrade& b) { b.image_xscale = 2; }},
      {"another face set", 100, [](store_record&, gold_upgrade& b) { b.set_sprite("spr_button_square"); }},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.why);
    menu_battle m;
    m.store().gold = r.gold;
    m.store().color_scheme = 2;
    auto* b = m.find<g_up>(g_up::btn_upgrade_criticalchance);
    m.tg.run(3);
    // Confirms the starting face, lit in scheme 2 or unlit at 0, so that a passing row has really
    // seen the button react to the change.
    ASSERT_EQ(b->image_index, r.gold >= 5 ? 2 : 0);
    r.change(m.store(), *b);
    m.tg.run(1);
    if (reached(m.store().critical_chance, b->stat_cap())) {
      EXPECT_EQ(b->maxxed, 1);
    }
    // The expected face is worked out from the state after the change, not listed per row. A price
    // of 1e6 against 100 gold gives 0, and scheme 3 with enough gold gives 3.
    const bool lit = !truthy(b->maxxed) && reached(m.store().gold, b->price());
    EXPECT_EQ(b->image_index, lit ? m.store().color_scheme : 0);
    // The tap box reaches half the face to each side of the button's origin. If it went stale
    // after a change of scale or sprite, taps would no longer match what is drawn.
    EXPECT_EQ(b->mask_r, b->face_width() / 2);
    EXPECT_EQ(b->mask_b, b->face_height() / 2);
    EXPECT_EQ(b->mask_l, -b->face_width() / 2);
  }
}

TEST(gold_upgrades, chances_show_their_boost_in_orange_and_regen_what_the_salve_makes_of_it) {
  struct row {
    const kind_info* kind;
    double stat, boost;  // the boost: the stage controller's, or a salve for regen
    const char* shown;
    bool orange;
  };
  const row rows[] = {
      {&g_up::btn_upgrade_criticalchance, 4.5, 0, "4.50%", false},
      {&g_up::btn_upgrade_criticalchance, 4.5, 15, "19.50%", true},
      {&g_up::btn_upgrade_lifestealchance, 2, 15, "17%", true},
      {&g_up::btn_upgrade_luck, 3, 7, "10%", true},
      {&g_up::btn_upgrade_regen, 2, 0, "2", false},
      {&g_up::btn_upgrade_regen, 2, 1, "12", true},   // regen + 10 up to 33
      {&g_up::btn_upgrade_regen, 40, 1, "52", true},  // then 1.3 x regen, rounded
      {&g_up::btn_upgrade_attackdamage, 1234, 0, "1.23K", false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.shown);
    menu_battle m;
    auto* b = m.find<g_up>(*r.kind);
    m.store().*(b->info->stat) = r.stat;
    // All three boosts are cleared before the row sets its own. No frame runs from here on, so the
    // controller cannot recompute them before shown_value reads them.
    m.h->tmp_crit_boost = m.h->tmp_lifesteal_boost = m.h->luck_boost = 0;
    if (r.kind == &g_up::btn_upgrade_regen) m.store().active_salve = r.boost;
    else if (r.kind == &g_up::btn_upgrade_criticalchance)
      m.h->tmp_crit_boost = r.boost;
    else if (r.kind == &g_up::btn_upgrade_lifestealchance)
      m.h->tmp_lifesteal_boost = r.boost;
    else
      m.h->luck_boost = r.boost;
    // shown_value returns the text and reports the colour through this reference.
    bool orange = false;
    EXPECT_EQ(b->shown_value(orange), r.shown);
    EXPECT_EQ(orange, r.orange);
  }
}

}  // namespace
}  // namespace tamsovar

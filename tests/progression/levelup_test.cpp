// The level-up screen on a bare battlefield: thresholds and carry-over, the three offers,
// taking a perk by tap or by auto-perk, chained level-ups, and the reroll for an
// advertisement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "../battlefield/battle_fixture.h"
#include "../run/bare_battle.h"
#include "ui/effects.h"
#include "progression/auto_perk.h"
#include "progression/levelup.h"
#include "progression/perks.h"

namespace tamsovar {
namespace {

using testing::battlefield;

double perk_total(const store_record& s) {
  double n = 0;
  for (int id = 1; id <= perk_count; ++id) n += s.*(perk_of(id)->level);
  return n;
}

// The cards' serials (a freed card's address may be reused by a fresh one).
std::vector<uint64_t> card_ids(game& g) {
  std::vector<uint64_t> v;
  g.instances.for_each<btn_lvl_upgrade>([&](btn_lvl_upgrade& b) { v.push_back(b.id); });
  return v;
}

std::vector<btn_lvl_upgrade*> cards(game& g) {
  std::vector<btn_lvl_upgrade*> v;
  g.instances.for_each<btn_lvl_upgrade>([&](btn_lvl_upgrade& b) { v.push_back(&b); });
  return v;
}

int pause_members(game& g) { return g.instances.count(def_pause_menu::kind_def); }

// Opens the screen with this much XP held and waits until its cards are fully shown.
void open_with(battlefield& b, double xp) {
  b.store().xp = xp;
  b.ctl->check_lvl_up();
  b.tg.run(22);
}

void take_top_card(battlefield& b) {
  b.tg.tap(levelup_card_x, levelup_card_y[0]);
  b.tg.run(1);
}

TEST(levelup, thresholds_grow_by_ten_and_the_xp_beyond_carries_over_one_pick_each) {
  battlefield b;
  b.store().challenge_b = 7;  // Learning counts the level-ups
  b.store().xp = 9;
  b.ctl->check_lvl_up();
  EXPECT_FALSE(b.g().instances.exists<show_levelup>());  // 9 of 10: nothing yet
  EXPECT_EQ(b.ctl->game_paused, 0);

  // 25 XP: the first level at 10, 15 carried over towards 120.
  open_with(b, 25);
  EXPECT_EQ(b.ctl->game_paused, 1);
  EXPECT_EQ(b.store().level, 2);
  EXPECT_EQ(b.store().xp, 15);
  EXPECT_EQ(b.store().next_level, 120);
  EXPECT_EQ(b.tg.platform.audio.count("sfx_levelup"), 1);
  EXPECT_EQ(b.g().instances.count<effect_confetti>(), 500);
  EXPECT_EQ(cards(b.g()).size(), 3u);
  take_top_card(b);
  EXPECT_EQ(b.ctl->game_paused, 0);
  EXPECT_EQ(pause_members(b.g()), 0);  // the screen, its cards and the reroll button go
  EXPECT_EQ(b.g().instances.count<effect_confetti>(), 0);
  EXPECT_EQ(perk_total(b.store()), 1);

  // XP for three levels at once: three screens in a row, one at a time, one pick each.
  open_with(b, 15 + 120 + 130 + 140);
  const double thresholds[] = {130, 140, 150};
  for (double next : thresholds) {
    SCOPED_TRACE(next);
    EXPECT_EQ(b.store().next_level, next);
    EXPECT_EQ(b.g().instances.count<show_levelup>(), 1);
    EXPECT_LE(b.g().instances.count<effect_confetti>(), 500);
    take_top_card(b);
    b.tg.run(22);
  }
  EXPECT_EQ(b.store().level, 5);
  EXPECT_EQ(b.store().xp, 15);
  EXPECT_EQ(b.ctl->game_paused, 0);
  EXPECT_EQ(perk_total(b.store()), 4);
  EXPECT_EQ(b.store().goal_learning, 4);
}

TEST(levelup, a_card_still_fading_in_ignores_the_tap_and_unpausing_closes_the_screen_without_a_pick) {
  battlefield b;
  b.store().xp = 10;
  b.ctl->check_lvl_up();
  b.tg.run(6);
  ASSERT_EQ(cards(b.g()).size(), 3u);
  EXPECT_LT(cards(b.g())[0]->image_alpha, 1);
  take_top_card(b);
  EXPECT_EQ(perk_total(b.store()), 0);
  EXPECT_EQ(b.ctl->game_paused, 1);
  b.tg.run(15);  // 20 frames after it appeared it is fully shown
  EXPECT_EQ(cards(b.g())[0]->image_alpha, 1);
  EXPECT_FALSE(cards(b.g())[0]->myHeader.empty());

  // The pause button's way out: no pick, but the level has already advanced.
  b.ctl->game_paused = 0;
  b.tg.run(1);
  EXPECT_EQ(pause_members(b.g()), 0);
  EXPECT_EQ(perk_total(b.store()), 0);
  EXPECT_EQ(b.store().level, 2);
  EXPECT_EQ(b.store().next_level, 120);
}

TEST(levelup, the_three_offers_always_differ_and_skip_perks_at_their_cap) {
  battlefield b;
  open_with(b, 10);
  auto* screen = b.g().instances.first<show_levelup>();
  ASSERT_NE(screen, nullptr);
  auto draw_many = [&](const std::set<double>& allowed) {
    for (int i = 0; i < 300; ++i) {
      screen->draw_offers();
      const std::set<double> offered{screen->slot_1, screen->slot_2, screen->slot_3};
      ASSERT_EQ(offered.size(), 3u);
      for (double id : offered) ASSERT_TRUE(allowed.count(id)) << id;
      b.g().instances.compact();
    }
    ASSERT_EQ(cards(b.g()).size(), 3u);
  };
  std::set<double> all;
  for (int id = 0; id <= perk_count; ++id) all.insert(id);
  draw_many(all);
  // Every perk with a small cap at its cap: only those with caps of 99 and more remain.
  for (int id = 1; id <= perk_count; ++id)
    if (perk_of(id)->max_level < 99) b.store().*(perk_of(id)->level) = perk_of(id)->max_level;
  draw_many({1, 5, 7, 11, 12, 13});
  // Only the last three left: the draw's range reaches the end of the perk table (a range
  // kept by hand below a new perk's id left these draws looking for ever).
  ASSERT_EQ(std::ceil(screen->total_choices), perk_count);
  for (int id = 1; id <= perk_count; ++id)
    b.store().*(perk_of(id)->level) = id <= perk_count - 3 ? perk_of(id)->max_level : 0;
  draw_many({perk_count - 2, perk_count - 1, perk_count});
}

TEST(levelup, the_reroll_redraws_only_for_a_loaded_advertisement) {
  battlefield b;
  auto& ads = b.tg.platform.ads;
  const int loads_before = ads.load_requests;
  open_with(b, 10);
  auto* reroll = b.g().instances.first<btn_reroll>();
  ASSERT_NE(reroll, nullptr);
  EXPECT_GT(ads.load_requests, loads_before);  // it asks for one when it appears
  EXPECT_DOUBLE_EQ(reroll->image_alpha, 0.1);
  const auto first = card_ids(b.g());
  const uint64_t reroll_id = reroll->id;
  b.tg.tap(levelup_card_x, levelup_reroll_y);
  b.tg.run(3);
  EXPECT_EQ(card_ids(b.g()), first);  // faint and deaf
  EXPECT_EQ(ads.shows, 0);
  EXPECT_EQ(b.store().ads_watched, 0);

  ads.loaded = true;
  b.tg.run(1);
  EXPECT_EQ(reroll->image_alpha, 1);
  const int loads = ads.load_requests;
  b.tg.tap(levelup_card_x, levelup_reroll_y);
  EXPECT_EQ(ads.shows, 1);
  EXPECT_EQ(b.store().ads_watched, 1);
  EXPECT_EQ(b.tg.platform.audio.count("sfx_click"), 1);
  b.tg.run(2);
  const auto fresh = card_ids(b.g());
  ASSERT_EQ(fresh.size(), 3u);
  for (uint64_t c : fresh) EXPECT_EQ(std::count(first.begin(), first.end(), c), 0);
  auto* again = b.g().instances.first<btn_reroll>();
  ASSERT_NE(again, nullptr);  // a fresh button for the next advertisement
  EXPECT_NE(again->id, reroll_id);
  EXPECT_GT(ads.load_requests, loads);
  EXPECT_EQ(perk_total(b.store()), 0);
  EXPECT_EQ(b.store().level, 2);
}

TEST(levelup, auto_perk_takes_the_top_card_by_itself_with_no_reroll) {
  battlefield b;
  b.store().auto_perk = 1;
  b.store().xp = 10 + 120;  // two levels
  b.ctl->check_lvl_up();
  b.tg.run(5);  // drawn a frame after opening, fully shown four frames later
  ASSERT_EQ(cards(b.g()).size(), 3u);
  for (auto* c : cards(b.g())) EXPECT_EQ(c->image_alpha, 1);
  EXPECT_FALSE(b.g().instances.exists<btn_reroll>());
  const double top = b.g().instances.first<show_levelup>()->slot_1;
  const double before = b.store().*(perk_of(top)->level);
  b.tg.run(7);
  EXPECT_EQ(b.store().*(perk_of(top)->level), before + 1);
  EXPECT_EQ(perk_total(b.store()), 1);  // one perk for the level, not all three
  EXPECT_EQ(b.ctl->game_paused, 1);     // the second level's screen
  b.tg.run(12);
  EXPECT_EQ(perk_total(b.store()), 2);
  EXPECT_EQ(b.store().level, 3);
  EXPECT_EQ(b.ctl->game_paused, 0);
  b.tg.run(1);
  EXPECT_EQ(pause_members(b.g()), 0);
}

TEST(levelup, the_auto_perk_toggle_flips_the_setting_and_shows_it) {
  battlefield b;
  b.ctl->game_paused = 1;  // it stands in the pause menu
  auto* t = b.g().create<btn_autoperk>(124, 356);
  const uint64_t id = t->id;
  b.tg.run(1);
  EXPECT_EQ(t->myName, "Auto Perk\n     Off");
  EXPECT_EQ(t->image_index, 0);  // the grey face
  for (double expected : {1.0, 0.0, 1.0}) {
    b.tg.tap(t->x, t->y);
    EXPECT_EQ(b.store().auto_perk, expected);
  }
  EXPECT_EQ(t->myName, "Auto Perk\n     On");
  EXPECT_EQ(t->image_index, b.store().color_scheme);
  EXPECT_EQ(b.tg.platform.audio.count("sfx_click"), 3);
  b.ctl->game_paused = 0;
  b.tg.run(1);
  EXPECT_FALSE(testing::alive(b.g(), id));
}

TEST(levelup, a_sacrifice_that_takes_the_last_health_ends_the_run_at_once) {
  battlefield b;
  b.store().hp = 8;
  open_with(b, 10);
  btn_lvl_upgrade* top = cards(b.g())[0];
  top->my_id = 11;
  top->level_set_slot();
  take_top_card(b);
  EXPECT_EQ(b.store().perk_lvl_sacrifice, 1);
  EXPECT_EQ(b.store().gold, 75);
  EXPECT_EQ(b.ctl->game_over, 1);
  EXPECT_EQ(b.store().hp, 0);
}

}  // namespace
}  // namespace tamsovar

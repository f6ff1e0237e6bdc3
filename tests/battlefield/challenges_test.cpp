// Quick challenges: each counter counted where its thing happens under the one rule, the
// panels' refresh, claim and replacement, and their place in the pause.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "battle_fixture.h"
#include "battlefield/challenges.h"
#include "ui/effects.h"
#include "home/shop.h"
#include "progression/pause.h"
#include "progression/run_items.h"
#include "state/save_file.h"

namespace tamsovar::testing {
namespace {

// Lets the Knight swing at a sturdy Mushkin in his reach until one blow lands.
void land_a_blow(battlefield& b) {
  auto* e = b.make(enemy_mushroom, b.knight->x + 60);
  e->hp = e->maxhp = 1000;
  b.knight->attack_buffer = 1000;
  for (int i = 0; i < 30 && b.knight->hit_check == 0; ++i) b.tg.run(1);
  ASSERT_NE(b.knight->hit_check, 0);
}

TEST(challenges, every_counter_counts_its_event_only_while_active_and_short_of_the_goal) {
  struct row {
    double id;
    std::function<void(battlefield&)> happen;
  };
  const row rows[] = {
      {challenge_mushroom_slayer_id,
       [](battlefield& b) {
         b.make(enemy_mushroom)->hp = 0;
         b.make(enemy_mushroom_poison)->hp = 0;  // not a plain Mushkin
         b.make(enemy_boss_mushroom)->hp = 0;    // nor is the boss
         b.tg.run(1);
       }},
      {challenge_boss_slayer_id,
       [](battlefield& b) {
         b.make(enemy_boss_mushroom)->hp = 0;
         b.make(enemy_goblin)->hp = 0;
         b.tg.run(1);
       }},
      {challenge_survivor_id,
       [](battlefield& b) {
         auto* w = b.g().create<waveGen>(140, battle_ground_y);
         w->alarm[0] = -1;
         w->waveWait = 1;  // the wave came and is gone
         b.tg.run(2);
       }},
      {challenge_headshot_king_id,
       [](battlefield& b) {
         b.store().critical_chance = 100;
         land_a_blow(b);
       }},
      {challenge_bloodthirst_id,
       [](battlefield& b) {
         b.store().lifesteal_chance = 100;  // at full health too
         land_a_blow(b);
       }},
      {challenge_healer_id,
       [](battlefield& b) {
         b.store().regen = 1;
         b.knight->on_timer(0);  // one regeneration tick
       }},
      {challenge_shopaholic_id,
       [](battlefield& b) {
         b.store().gems = 1000;
         buy_shop_item(b.store(), shop_items()[0]);
       }},
      {challenge_learning_id,
       [](battlefield& b) {
         b.store().xp = b.store().next_level;
         b.ctl->check_lvl_up();
       }},
      {challenge_item_master_id,
       [](battlefield& b) {
         b.store().have_chicken = 1;
         b.g().instances.create_as<item_button>(item_button::btn_item_chicken, 120, 700)->on_tap();
       }},
  };
  enum class when { inactive, one_short, at_goal };
  for (const row& r : rows) {
    for (when w : {when::inactive, when::one_short, when::at_goal}) {
      battlefield b;
      auto& s = b.store();
      const challenge_row& c = *challenge_of(r.id);
      s.*c.level = 2;
      const double goal = challenge_goal(s, c);
      const int id = static_cast<int>(r.id);
      const int first = w == when::inactive ? id + 3 : id;
      s.challenge_a = first % 9, s.challenge_b = (first + 1) % 9, s.challenge_c = (first + 2) % 9;
      s.*c.counter = w == when::at_goal ? goal : goal - 1;
      SCOPED_TRACE(std::string(c.name) + " case " + std::to_string(static_cast<int>(w)));
      r.happen(b);
      EXPECT_EQ(s.*c.counter, w == when::inactive ? goal - 1 : goal);
    }
  }
}

TEST(challenges, goals_rewards_and_the_counts_that_pass_or_stop_at_the_goal) {
  store_record s;
  struct goal_case {
    double id, level, goal, reward;
    const char* desc;
  };
  for (auto c : {goal_case{0, 1, 25, 21, "Slay 25 Mushkins"}, goal_case{1, 3, 7, 29, "Slay 7 Bosses"},
                 goal_case{2, 1, 15, 21, "Survive 15 Stages"}, goal_case{3, 2, 45, 24, "Get 45 Critical Hits"},
                 goal_case{4, 1, 30, 21, "Lifesteal 30 times"}, goal_case{5, 1, 50, 21, "Regen 50 HP"},
                 goal_case{6, 4, 25, 36, "Buy 25 Shop Items"}, goal_case{7, 1, 10, 21, "Level up 10 times"},
                 goal_case{8, 2, 25, 24, "Use 25 Items"},
                 // the goal in whole figures where the compact form would say 1.02K
                 goal_case{0, 200, 1020, 40020, "Slay 1020 Mushkins"}}) {
    const challenge_row& r = *challenge_of(c.id);
    s.*r.level = c.level;
    EXPECT_EQ(challenge_goal(s, r), c.goal) << r.name;
    EXPECT_EQ(challenge_reward(c.level), c.reward) << r.name;
    EXPECT_EQ(challenge_description(s, r), c.desc);
  }
  EXPECT_EQ(challenge_of(9), nullptr);
  EXPECT_EQ(challenge_of(-1), nullptr);
  EXPECT_EQ(challenge_of(2.5), nullptr);

  // Healer counts by the regeneration and may pass the goal by less than one step.
  battlefield b;
  b.store().regen = 3;
  for (int i = 0; i < 20; ++i) b.knight->on_timer(0);  // one regeneration tick
  EXPECT_EQ(b.store().goal_healer, 51);                // 17 ticks, then it stops

  // One use of Use All counts 25, but never past the goal.
  for (double before : {0.0, 10.0}) {
    battlefield u;
    auto& s2 = u.store();
    s2.challenge_a = challenge_item_master_id;
    s2.lvl_itemmaster = 3;  // goal 35
    s2.goal_itemmaster = before;
    s2.have_salve = s2.have_clover = s2.have_focuspill = s2.have_lampoil = s2.have_vampirefang = 5;
    u.g().instances.create_as<item_button>(item_button::btn_item_all, 120, 700)->on_tap();
    EXPECT_EQ(s2.goal_itemmaster, std::min(before + 25, 35.0));
  }
}

// A room of three panels with no stage controller, as on the home screen.
struct panel_room {
  test_game tg;
  btn_challenge* p[3] = {};
  explicit panel_room(uint64_t seed = 1) : tg(seed) {
    tg->add_room("rm_panels", [](game&) {});
    tg->start("rm_panels");
  }
  void place() {
    for (int i = 0; i < 3; ++i) p[i] = create_challenge_panel(*tg, i, 240, 416 + 35 * i);
  }
  store_record& s() { return tg->store; }
  void tap(int i) { tg.tap(p[i]->x, p[i]->y); }
  double saved(const std::string& key) {
    const std::string text = slurp(tg.dir.path / std::string(save_file_name));
    const auto at = text.find("\n" + key + "=");
    return at == std::string::npos ? -1 : std::stod(text.substr(at + key.size() + 2));
  }
};

TEST(challenges, a_fresh_save_shows_its_three_panels_a_frame_after_they_appear) {
  panel_room r;
  r.place();
  EXPECT_EQ(r.p[0]->myCap, 0);
  EXPECT_EQ(r.saved("gems"), -1);  // nothing written yet
  r.tg.run(1);
  const char* names[] = {"Mushroom Slayer", "Survivor", "Healer"};
  const double goals[] = {25, 15, 50};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.p[i]->myName, names[i]);
    EXPECT_EQ(r.p[i]->myCap, goals[i]);
    EXPECT_EQ(r.p[i]->myLevel, 1);
    EXPECT_EQ(r.p[i]->myReward, 21);
    EXPECT_FALSE(r.p[i]->lit());
  }
  EXPECT_EQ(r.saved("gems"), 0);  // each refresh saves
  // The panel shows its copies: a count after the refresh waits for the next one.
  r.s().goal_survivor = 15;
  r.tg.run(5);
  EXPECT_FALSE(r.p[1]->lit());
}

TEST(challenges, a_claim_pays_once_levels_up_and_a_new_challenge_follows) {
  panel_room r;
  r.s().goal_survivor = 15;  // Survivor reached
  r.s().gems = 4;
  r.place();
  // Taps in the first five frames are ignored, even in the first one when the copied
  // goal is still 0 and the face lit.
  EXPECT_TRUE(r.p[0]->lit());
  r.tap(0);
  r.tap(1);
  EXPECT_EQ(r.s().gems, 4);
  r.tg.run(2);
  btn_challenge& p = *r.p[1];
  EXPECT_TRUE(p.lit());
  // The claim; then taps keep coming until the new challenge is shown.
  r.tap(1);
  EXPECT_EQ(r.s().gems, 25);
  EXPECT_EQ(r.s().gems_earned, 21);
  EXPECT_EQ(r.s().goal_survivor, 0);
  EXPECT_EQ(r.s().lvl_survivor, 2);
  EXPECT_EQ(r.s().challenges_completed, 1);
  EXPECT_EQ(r.saved("gems"), 25);
  EXPECT_EQ(r.tg->instances.count<effect_challenge>(), 1);
  EXPECT_EQ(r.tg.platform.audio.count("sfx_upgrade"), 1);
  for (int i = 0; i < 6; ++i) r.tap(1);  // 12 frames: past the redraw and the refresh
  EXPECT_EQ(r.s().gems, 25);             // paid once
  EXPECT_EQ(r.s().challenges_completed, 1);
  const double now = r.s().challenge_b;
  EXPECT_NE(now, 0);
  EXPECT_NE(now, 2);
  EXPECT_NE(now, 5);
  EXPECT_EQ(p.my_id, now);
  EXPECT_EQ(p.myName, challenge_of(now)->name);
  EXPECT_EQ(r.s().challenge_a, 0);
  EXPECT_EQ(r.s().challenge_c, 5);
}

TEST(challenges, a_new_challenge_is_drawn_from_the_six_not_held_and_keeps_its_progress) {
  panel_room r;
  r.place();
  r.tg.run(1);
  r.s().goal_headshotking = 7;
  std::set<double> drawn;
  for (int i = 0; i < 300; ++i) {
    r.s().challenge_a = 0;
    r.p[0]->redraw();
    drawn.insert(r.s().challenge_a);
  }
  EXPECT_EQ(drawn, (std::set<double>{1, 3, 4, 6, 7, 8}));
  r.s().challenge_a = 3;
  r.p[0]->alarm[1] = 1;
  r.tg.run(1);
  EXPECT_EQ(r.p[0]->myCur, 7);  // a challenge comes back with what it had counted

  // A slot a damaged save left without a challenge draws one.
  panel_room d;
  d.s().challenge_c = 42;
  d.place();
  d.tg.run(4);
  EXPECT_NE(challenge_of(d.s().challenge_c), nullptr);
  EXPECT_EQ(d.p[2]->my_id, d.s().challenge_c);
}

TEST(challenges, the_developer_key_replaces_all_three_without_a_reward) {
  panel_room r;
  r.place();
  r.s().goal_mushroomslayer = 25;  // even a reached one goes unpaid
  r.tg->frame({{input_event::type::key_down, 0, 0, "Q", false, {}}});
  r.tg.run(4);
  EXPECT_EQ(r.s().challenge_a, 0);  // developer mode is off
  r.s().devMode = 1;
  r.tg->frame({{input_event::type::key_down, 0, 0, "Q", false, {}}});
  r.tg.run(1);
  EXPECT_EQ(r.s().challenge_a, 0);  // the key's frame is the first of the three
  r.tg.run(1);
  const std::set<double> now{r.s().challenge_a, r.s().challenge_b, r.s().challenge_c};
  EXPECT_EQ(now.size(), 3u);
  EXPECT_EQ(now.count(0), 0u);
  EXPECT_EQ(r.s().gems, 0);
  EXPECT_EQ(r.s().goal_mushroomslayer, 25);
  EXPECT_EQ(r.s().lvl_mushroomslayer, 1);
}

TEST(challenges, the_pause_brings_the_panels_refreshed_and_saved_and_they_go_with_it) {
  battlefield b;
  b.store().goal_healer = 7;
  open_pause_menu(b.g());
  b.tg.run(1);
  EXPECT_EQ(b.g().instances.count<btn_challenge>(), 3);
  const std::string file = slurp(b.tg.dir.path / std::string(save_file_name));
  EXPECT_NE(file.find("goal_healer=7"), std::string::npos);
  b.ctl->game_paused = 0;
  b.tg.run(1);
  EXPECT_EQ(b.g().instances.count<btn_challenge>(), 0);
}

}  // namespace
}  // namespace tamsovar::testing

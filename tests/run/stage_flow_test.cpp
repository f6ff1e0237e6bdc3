// The stage controller: area cycle and enemy strength, stage clear to the next stage, the
// game over and its payout, timed items, the stage music.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "battlefield/chests.h"
#include "ui/button.h"
#include "home/home_buttons.h"
#include "state/save_file.h"

namespace tamsovar::testing {
namespace {

input_event key_down(std::string name) {
  input_event e;
  e.kind = input_event::type::key_down;
  e.key = std::move(name);
  return e;
}

TEST(stage_flow, areas_and_enemy_strength_grow_stage_by_stage) {
  battle b;
  struct mark {
    double stage, base_level, tier;
    const char* area;
  };
  const mark marks[] = {
      {2, 1, 3, "Mystic Meadows"},      {10, 9, 3, "Mystic Meadows"},     {11, 13, 4, "Sunset Meadows"},
      {21, 27, 5, "Whisper Woods"},     {91, 153, 12, "Dark Lair"},       {100, 162, 12, "Dark Lair"},
      {101, 175, 14, "Mystic Meadows"}, {111, 199, 16, "Sunset Meadows"},
  };
  for (const auto& m : marks) {
    while (b->store.current_stage < m.stage) b.clear_stage();
    SCOPED_TRACE(m.stage);
    EXPECT_EQ(b->store.current_stage, m.stage);
    EXPECT_EQ(b->store.enemy_base_level, m.base_level);
    EXPECT_EQ(b->store.tier, m.tier);
    EXPECT_EQ(b->store.current_area, m.area);
  }
  EXPECT_EQ(b->store.best_stage, 111);
}

TEST(stage_flow, an_area_name_no_area_has_becomes_the_area_of_the_stage) {
  battle b;
  b->store.current_area = "Nowhere\x01";  // as a damaged save could leave it
  b->store.current_stage = 34;
  b->room_goto("rm_maingame");
  b.run(1);
  EXPECT_EQ(b->store.current_area, "Grim Graveyard");
}

TEST(stage_flow, cleared_stage_fades_out_then_enters_a_fresh_room) {
  battle b;
  hud* first = &b.controller();
  const auto first_id = first->id;
  b.run(60);
  EXPECT_LE(first->show_fade, 0);  // faded in within 40 frames
  first->stage_complete = 1;
  first->game_paused = 1;  // a paused stage does not fade out
  b.run(100);
  EXPECT_EQ(b->store.current_stage, 1);
  first->game_paused = 0;
  int frames = 0;
  while (b->store.current_stage == 1 && frames < 200) b->frame(), ++frames;
  EXPECT_NEAR(frames, 76, 1);  // above 1.5 at 0.02 a frame
  EXPECT_EQ(b->store.current_stage, 2);
  EXPECT_NE(b.controller().id, first_id);
  EXPECT_EQ(b->instances.count<hud>(), 1);
  EXPECT_EQ(b->instances.count<player>(), 1);
  EXPECT_EQ(b.knight().mode, "run");
  EXPECT_EQ(b.controller().show_fade, 1);
}

TEST(stage_flow, a_knight_who_falls_during_the_fade_out_ends_the_run_there) {
  battle b;
  b->store.current_stage = 4;
  b.run(40);  // faded in
  b->store.hp = 1;
  b->store.active_poison = 1000;  // the tick at frame 60 takes his last point
  b.controller().stage_complete = 1;
  b.run(300);
  EXPECT_EQ(b->store.current_stage, 4);
  EXPECT_EQ(b.controller().game_over, 1);
  EXPECT_EQ(b->store.total_runs, 1);
  EXPECT_EQ(b->store.gems, run_payout(b->store));
}

TEST(stage_flow, every_stage_start_is_saved_with_the_stage_already_raised) {
  battle b;
  b.clear_stage();
  b->store.current_stage = 99;  // what the file holds must be the stage as it started
  test_game fresh;
  std::filesystem::copy(b.dir.path / "savegame.ini", fresh.dir.path / "savegame.ini");
  load_game(*fresh);
  EXPECT_EQ(fresh->store.current_stage, 2);
  EXPECT_EQ(fresh->store.enemy_base_level, 1);
}

TEST(stage_flow, game_over_pays_by_stage_level_and_kills) {
  struct run_end {
    double stage, level, kills, gems;
  };
  const run_end cases[] = {
      {25, 12, 130, 289},                // 125 + 120 + 44
      {101, 20, 300, 2 * 805},           // doubled from stage 101
      {100, 1, 0, 510},                  // still single at stage 100
      {1, 9, 500, 0},                    // stage 1 pays nothing
      {202, 1, 1, 3 * (1010 + 10 + 1)},  // tripled from 202
  };
  for (const auto& c : cases) {
    battle b;
    auto& s = b->store;
    s.current_stage = c.stage, s.level = c.level, s.enemies_killed_run = c.kills;
    s.gems = 7, s.gems_earned = 100, s.gems_earned_run = 3;
    b.controller().game_paused = 1;
    s.hp = -0.5;
    b->frame();
    SCOPED_TRACE(c.stage);
    const double expected = c.gems;
    EXPECT_EQ(b.controller().game_over, 1);
    EXPECT_EQ(b.controller().game_paused, 0);
    EXPECT_EQ(s.hp, 0);
    EXPECT_EQ(s.total_runs, 1);
    EXPECT_EQ(s.gems_earned_run, expected);
    EXPECT_EQ(s.gems, 7 + expected);
    EXPECT_EQ(s.gems_earned, 100 + expected);
    EXPECT_TRUE(b.platform.audio.is_playing("bgm_gameover"));
    b.run(10);
    EXPECT_EQ(s.total_runs, 1);  // the end is final
  }
  battle b;
  b->store.hp = 0;
  b->frame();
  ASSERT_EQ(b->instances.count<btn_home>(), 1);
  auto* home = b->instances.first<btn_home>();
  b.tap(home->x, home->y);
  b->frame();
  EXPECT_EQ(b->room(), "rm_menu_home");
}

// Every finger under the Home button reaches all that lies there, so nothing else that takes
// taps may share its box: not the menu under the panel, not the chests.
TEST(stage_flow, the_game_over_home_button_shares_its_box_with_nothing_that_takes_taps) {
  for (double tab : {0, 1, 2}) {
    battle b;
    b->store.current_tab = tab;
    b.run(2);  // the chosen tab's buttons are built
    b->store.hp = 0;
    b->frame();
    auto* home = b->instances.first<btn_home>();
    ASSERT_NE(home, nullptr);
    double hl, ht, hr, hb;
    ASSERT_TRUE(home->bbox(hl, ht, hr, hb));
    for (const auto& p : b->instances.all()) {
      instance& i = *p;
      if (&i == home || i.removed) continue;
      bool taps = false;
      for (const kind_info* k = i.kind; k; k = k->parent)
        taps = taps || k == &button::kind_def || k == &chest_endgame::kind_def || k == &chest_coins::kind_def;
      double l, t, r, bt;
      if (!taps || !i.bbox(l, t, r, bt)) continue;
      EXPECT_TRUE(r <= hl || l >= hr || bt <= ht || t >= hb) << i.kind->name << " on tab " << tab;
    }
  }
}

TEST(stage_flow, blood_moon_comes_the_stage_after_it_is_called_and_lasts_one) {
  battle b;
  b->store.current_stage = 6;
  b->store.devMode = 1;
  b->frame({key_down("F")});
  EXPECT_EQ(b->store.bloodmoon, 2);  // the next stage
  b.win_stage();
  EXPECT_EQ(b->store.current_stage, 7);
  EXPECT_EQ(b->store.bloodmoon, 1);  // this one
  b.run(151);
  double doubled = 0;
  b->instances.for_each<default_enemy>([&](default_enemy& e) {
    if (e.myName == "Mushkin") doubled = e.maxhp;
  });
  EXPECT_EQ(doubled, 2 * (5 + b->store.enemy_base_level));  // a Mushkin's 5, doubled
  b.win_stage();
  EXPECT_EQ(b->store.bloodmoon, 0);
}

TEST(stage_flow, developer_keys_of_the_battle_room) {
  struct key {
    const char* name;
    double gold, stage;
  };
  const key cases[] = {{"G", 10000, 1}, {"Z", 0, 2}, {"Q", 0, 1}};
  for (const auto& c : cases) {
    for (double dev : {0.0, 1.0}) {
      battle b;
      b->store.devMode = dev;
      b->frame({key_down(c.name)});
      SCOPED_TRACE(std::string(c.name) + (dev > 0 ? " on" : " off"));
      EXPECT_EQ(b->store.gold, dev > 0 ? c.gold : 0);
      EXPECT_EQ(b->store.current_stage, dev > 0 ? c.stage : 1);
    }
  }
  battle b;
  b->store.devMode = 1;
  b->store.gold = 999995;
  b->frame({key_down("G")});
  EXPECT_EQ(b->store.gold, 999995 + 10000 + 100000);  // past a million the grant grows
}

TEST(stage_flow, timed_items_run_down_by_game_speed_while_unpaused) {
  battle b;
  auto& s = b->store;
  s.game_speed = 1.25;
  s.active_clover = 1;  // one frame left at 1.25 ends in this frame
  s.active_poison = 300;
  b->frame();
  EXPECT_EQ(b.controller().luck_boost, 0);
  EXPECT_DOUBLE_EQ(s.active_poison, 298.75);
  s.active_clover = 10;
  b->frame();
  EXPECT_EQ(b.controller().luck_boost, 7);
  b.controller().game_paused = 1;
  b.run(5);
  EXPECT_DOUBLE_EQ(s.active_clover, 8.75);
  EXPECT_EQ(s.active_lures, 0);
}

TEST(stage_flow, area_music_carries_on_through_its_stages) {
  battle b;
  auto& audio = b.platform.audio;
  EXPECT_TRUE(audio.is_playing("bgm_meadows"));
  EXPECT_EQ(audio.count("bgm_meadows"), 1);
  while (b->store.current_stage < 11) b.clear_stage();
  EXPECT_EQ(audio.count("bgm_meadows"), 1);  // Sunset Meadows shares the track
  while (b->store.current_stage < 21) b.clear_stage();
  EXPECT_TRUE(audio.is_playing("bgm_darknight"));
  EXPECT_FALSE(audio.is_playing("bgm_meadows"));
}

TEST(stage_flow, stage_start_cards_and_perks) {
  struct start {
    double card, card_level, stage;
    double gold, maxhp, xp, level;
  };
  const start cases[] = {
      {2, 3, 1, 40, 25, 0, 1},  // inheritance at stage 1
      {2, 3, 4, 15, 25, 0, 1},  // and later
      {3, 2, 1, 0, 29, 0, 1},   // heart piece: 25 + round(3.5)
      {3, 2, 2, 0, 25, 0, 1},   // only at stage 1
      {11, 1, 3, 0, 25, 0, 2},  // mastery: its 10 XP reach the first level-up at once
  };
  for (const auto& c : cases) {
    testing::test_game tg;
    install_game(*tg);
    tg->start(first_room);  // the game-start resets come before the record is set up
    tg->store.card_slot_3 = c.card;
    tg->store.current_stage = c.stage;
    tg->store.card_lvl_inheritance = tg->store.card_lvl_heartpiece = tg->store.card_lvl_mastery = c.card_level;
    tg->room_goto("rm_maingame");
    SCOPED_TRACE(c.card);
    EXPECT_EQ(tg->store.gold, c.gold);
    EXPECT_EQ(tg->store.maxhp, c.maxhp);
    EXPECT_EQ(tg->store.hp, c.maxhp);
    EXPECT_EQ(tg->store.xp, c.xp);
    EXPECT_EQ(tg->store.level, c.level);
  }
  testing::test_game tg;
  install_game(*tg);
  tg->start(first_room);
  tg->store.card_slot_1 = 10, tg->store.card_lvl_evilcreed = 20, tg->store.current_stage = 40;
  tg->store.perk_lvl_dailygold = 2;
  tg->room_goto("rm_maingame");
  EXPECT_EQ(tg->store.gems, 800);
  EXPECT_EQ(tg->store.enemy_base_level, 2);
  EXPECT_EQ(tg->store.gold, 100);
}

}  // namespace
}  // namespace tamsovar::testing

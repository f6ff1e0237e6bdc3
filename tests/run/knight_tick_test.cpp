// The Knight's tick: regeneration at every game speed, salve, poison, guardian charge and
// automatic summoning.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "progression/guardians.h"

namespace tamsovar::testing {
namespace {

TEST(knight_tick, regeneration_ticks_once_per_second_of_game_time) {
  struct pace {
    double speed;
    int frames;
    double gained;
  };
  const pace cases[] = {{1, 59, 0}, {1, 60, 1}, {1, 120, 2}, {2, 120, 4}, {1.25, 96, 2}, {1.5, 120, 3}};
  for (const auto& c : cases) {
    testing::test_game tg;
    install_game(*tg);
    tg->start(first_room);  // the game-start resets come before the record is set up
    tg->store.game_speed = c.speed;
    tg->store.regen = 1;
    tg->store.hp = 5;
    tg->room_goto("rm_maingame");
    tg.run(c.frames);
    EXPECT_EQ(tg->store.hp, 5 + c.gained) << c.speed << " x " << c.frames;
  }
}

TEST(knight_tick, salve_poison_and_the_healer_challenge) {
  struct tick {
    double regen, hp, salve, poison, hp_after, healer_goal;
  };
  const tick cases[] = {
      {2, 10, 1, 0, 13, 2},    // salve adds round(0.6)
      {1, 10, 1, 0, 11, 1},    // a regeneration below 1.7 gains nothing from it
      {0, 150, 0, 1, 148, 0},  // poison takes 1% rounded up
      {0, 1, 0, 1, 0, 0},      // and can end the run
      {5, 25, 0, 0, 25, 5},    // full health: the challenge still counts it all
  };
  for (const auto& c : cases) {
    battle b;
    auto& s = b->store;
    s.maxhp = 200;
    if (c.hp == 25) s.maxhp = 25;
    s.regen = c.regen, s.hp = c.hp, s.active_salve = c.salve * 500, s.active_poison = c.poison * 500;
    s.challenge_b = 5;
    b.run(60);
    EXPECT_EQ(s.hp, c.hp_after) << c.regen << " " << c.hp;
    EXPECT_EQ(s.goal_healer, c.healer_goal);
    EXPECT_EQ(b.controller().game_over, c.hp_after <= 0 ? 1 : 0);  // in the same frame
  }
}

TEST(knight_tick, paused_ticks_pass_without_effect) {
  battle b;
  b->store.regen = 1, b->store.hp = 5;
  b.controller().game_paused = 1;
  b.run(120);
  EXPECT_EQ(b->store.hp, 5);
  b.controller().game_paused = 0;
  b.run(60);
  EXPECT_EQ(b->store.hp, 6);
}

TEST(knight_tick, guardians_charge_only_when_owned_and_lamp_oil_triples) {
  battle b;
  auto& s = b->store;
  s.guardian_shiva_lvl = 1, s.guardian_titan_lvl = 2;
  s.titan_ready = 279;
  b.run(60);
  EXPECT_EQ(s.shiva_ready, 1);
  EXPECT_EQ(s.phoenix_ready, 0);  // locked
  EXPECT_EQ(s.titan_ready, 280);
  s.active_lampoil = 1000;
  b.run(60);
  EXPECT_EQ(s.shiva_ready, 4);
  EXPECT_EQ(s.titan_ready, 280);  // charged: no more
  EXPECT_EQ(b.knight().tmp_guardian_boost, 2);
}

TEST(knight_tick, auto_summon_takes_the_first_charged_guardian_in_order) {
  battle b;
  auto& s = b->store;
  s.current_stage = 11;  // before the wave: no crowd, no boss, nobody comes
  s.auto_guardian = 1;
  s.guardian_phoenix_lvl = s.guardian_ifrit_lvl = 1;
  s.phoenix_ready = 270, s.ifrit_ready = 300;
  s.hp = s.maxhp;
  b.run(60);
  EXPECT_EQ(s.ifrit_ready, 300);
  s.current_stage = 10;  // a boss stage summons whatever the crowd
  b.run(60);
  EXPECT_EQ(s.phoenix_ready, 270);  // Phoenix waits for a wounded Knight
  EXPECT_EQ(s.ifrit_ready, 0);
  EXPECT_NE(b->instances.first(default_guardian::guardian_ifrit), nullptr);
  s.hp = s.maxhp * 0.9;
  b.run(60);
  EXPECT_EQ(s.phoenix_ready, 270);  // and for the field to be free
  b->instances.for_each<default_guardian>([](default_guardian& gd) { gd.remove(); });
  b.run(60);
  EXPECT_EQ(s.phoenix_ready, 0);
  EXPECT_NE(b->instances.first(default_guardian::guardian_phoenix), nullptr);
  EXPECT_EQ(s.ifrit_ready, 2);
}

}  // namespace
}  // namespace tamsovar::testing

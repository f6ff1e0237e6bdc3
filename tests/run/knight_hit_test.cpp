// The Knight at an enemy: when he stops and swings, and what a hit does (normal, critical,
// shielded, lifesteal, Frost Blade, fury).
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "battlefield/default_enemy.h"
#include "ui/effects.h"

namespace tamsovar::testing {
namespace {

// Stands where it is put and takes blows; nothing else.
class target : public default_enemy {
  TAMSOVAR_KIND(target, default_enemy)
 public:
  void on_create() override {
    set_mask(-10, -30, 10, 0);
    myName = "Target";
    hp = maxhp = 100;
  }
};

// The first swing at a target standing inside his reach.
struct swing_at_target : battle {
  target* t = nullptr;
  explicit swing_at_target(uint64_t seed = 1) : battle(seed) {
    knight().attack_buffer = 90;
    t = g->create<target>(knight().x + 60, knight().y);
  }
  void swing() {
    for (int i = 0; i < 5 && knight().hit_check == 0; ++i) g->frame();
  }
};

TEST(knight_hit, one_blow_by_its_kind) {
  struct blow {
    const char* what;
    double crit, shield, boss, lifesteal, frostblade, hp_before;
    double enemy_hp, enemy_shield, frozen, knight_hp, shown;
  };
  const blow cases[] = {
      {"normal", 0, 0, 0, 0, 0, 10, 97, 0, 0, 10, 3},
      {"critical", 100, 0, 0, 0, 0, 10, 96.25, 0, 0, 10, 3.75},
      {"shielded", 100, 2, 0, 100, 10, 10, 100, 1, 180, 11, 0},  // no crit, still steals and freezes
      {"lifesteal at full health", 0, 0, 0, 100, 0, 25, 97, 0, 0, 25, 3},
      {"frozen", 0, 0, 0, 0, 10, 10, 97, 0, 180, 10, 3},
      {"a boss does not freeze", 0, 0, 1, 0, 10, 10, 97, 0, 0, 10, 3},
  };
  for (const auto& c : cases) {
    swing_at_target b;
    auto& s = b->store;
    s.critical_chance = c.crit, s.lifesteal_chance = c.lifesteal, s.perk_lvl_frostblade = c.frostblade;
    s.hp = c.hp_before;
    b.t->shield = c.shield, b.t->boss = c.boss;
    b.swing();
    SCOPED_TRACE(c.what);
    EXPECT_EQ(b.knight().mode, "attack");
    EXPECT_DOUBLE_EQ(b.t->hp, c.enemy_hp);
    EXPECT_EQ(b.t->shield, c.enemy_shield);
    EXPECT_EQ(b.t->frozen, c.frozen);
    EXPECT_EQ(b.t->damaged, 10);
    EXPECT_EQ(s.hp, c.knight_hp);
    auto* shown = b->instances.first<show_damage>();
    ASSERT_NE(shown, nullptr);
    EXPECT_DOUBLE_EQ(shown->myDamage, c.shown);
    EXPECT_EQ(b.platform.audio.count("sfx_enemy_hit"), 1);
  }
}

TEST(knight_hit, item_boosts_are_taken_at_the_hit) {
  swing_at_target b;
  b->store.active_focus = 600, b->store.active_vampire = 600;
  b.swing();
  EXPECT_EQ(b.controller().tmp_crit_boost, 15);
  EXPECT_EQ(b.controller().tmp_lifesteal_boost, 15);
}

TEST(knight_hit, focus_pill_makes_about_one_blow_in_seven_critical) {
  int crits = 0;
  const int swings = 400;
  for (int i = 0; i < swings; ++i) {
    swing_at_target b(i + 1);
    b->store.active_focus = 600;
    b.swing();
    if (b.t->hp < 97) ++crits;
  }
  EXPECT_NEAR(crits, swings * 0.15, swings * 0.05);
}

TEST(knight_hit, a_swing_hits_one_enemy_and_only_once_its_hurt_window_is_over) {
  swing_at_target b;
  auto* second = b->create<target>(b.knight().x + 62, b.knight().y);
  b.swing();
  EXPECT_EQ((b.t->hp < 100) + (second->hp < 100), 1);
  // the next swing comes when the buffer is full again; the first target's window (10
  // frames, counted down by enemies themselves) is still open here, so the other one takes it
  b.t->damaged = 10, second->damaged = 0;
  b.t->hp = second->hp = 100;
  for (int i = 0; i < 120 && second->hp == 100; ++i) b->frame();
  EXPECT_EQ(b.t->hp, 100);
  EXPECT_EQ(second->hp, 97);
}

TEST(knight_hit, runs_until_an_enemy_is_in_reach_then_stands_and_swings) {
  battle b;
  auto* t = b->create<target>(b.knight().x + 200, b.knight().y);
  b->frame();
  EXPECT_EQ(b.knight().mode, "run");
  EXPECT_EQ(b.controller().current_speed, 2);
  t->x = b.knight().x + 85;  // gap of 65: within the 70 of his reach
  b->frame();
  EXPECT_EQ(b.knight().mode, "battle");
  EXPECT_EQ(b.controller().current_speed, 0);
  // the buffer has been filling since the stage began: 90 frames at attack speed 1
  int frames = 2;
  while (b.knight().mode != "attack" && frames < 200) b->frame(), ++frames;
  EXPECT_EQ(frames, 90);
  ASSERT_NE(b.knight().sprite_index, nullptr);
  EXPECT_EQ(b.knight().sprite_index->name, "spr_player_attack");
  EXPECT_EQ(b.knight().attack_buffer, 0);
  EXPECT_EQ(b.platform.audio.count("sfx_slash"), 1);
  // the swing plays out even when its enemy is gone, then he runs on
  t->remove();
  while (b.knight().mode == "attack" && frames < 300) b->frame(), ++frames;
  EXPECT_EQ(b.knight().mode, "battle");
  b->frame();
  EXPECT_EQ(b.knight().mode, "run");
}

// He stands at an enemy whose box lies less than his reach (70) from his, across, behind him
// or by the corner to one above; at exactly his reach he runs on.
TEST(knight_hit, stands_only_at_a_gap_below_his_reach) {
  struct reach_case {
    double dx, dy;  // the target's feet from his; its box is 20 wide and 30 high, his 20 by 48
    const char* mode;
  };
  for (auto c : {reach_case{89.5, 0, "battle"}, reach_case{90, 0, "run"}, reach_case{-89.5, 0, "battle"},
                 reach_case{-90, 0, "run"}, reach_case{75.9, -90, "battle"}, reach_case{76, -90, "run"}}) {
    battle b;
    b->create<target>(b.knight().x + c.dx, b.knight().y + c.dy);
    b->frame();
    EXPECT_EQ(b.knight().mode, c.mode) << c.dx << ", " << c.dy;
  }
}

TEST(knight_hit, charge_follows_attack_speed_game_speed_and_slow) {
  struct charge {
    double attack_speed, game_speed, slow;
    int frames_to_full;
  };
  const charge cases[] = {{1, 1, 0, 90}, {1.5, 1, 0, 60}, {1, 2, 0, 45}, {1, 1, 1, 180}, {1, 1.25, 0, 72}};
  for (const auto& c : cases) {
    testing::test_game tg;
    install_game(*tg);
    tg->start("rm_maingame");
    tg->store.attack_speed = c.attack_speed, tg->store.game_speed = c.game_speed;
    tg->store.active_slow = c.slow * 10000;
    auto* k = tg->instances.first<player>();
    k->attack_buffer = 0;
    int frames = 0;
    while (k->attack_buffer < 90 - 1e-9 && frames < 400) tg->frame(), ++frames;
    EXPECT_EQ(frames, c.frames_to_full) << c.attack_speed << " " << c.game_speed << " " << c.slow;
  }
}

TEST(knight_hit, rage_fills_the_fury) {
  swing_at_target r;
  r->store.card_slot_2 = 7;
  r->store.fury = 90;
  r.swing();
  EXPECT_EQ(r->store.fury, 95);
  r.t->damaged = 0;
  r.knight().attack_buffer = 90;
  for (int i = 0; i < 60 && r->store.fury == 95; ++i) r->frame();
  EXPECT_EQ(r->store.fury, 0);  // the twentieth hit releases a strike and starts again
}

}  // namespace
}  // namespace tamsovar::testing

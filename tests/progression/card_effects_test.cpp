// The weapons equipped cards bring into battle (orb, axe, fury wave), the gold of critical
// hits and the mine, on a bare battlefield with the Knight held still.
#include <gtest/gtest.h>

#include <cmath>

#include "../battlefield/battle_fixture.h"
#include "../run/bare_battle.h"
#include "../run/battle_fixture.h"
#include "ui/effects.h"
#include "battlefield/mineshaft.h"
#include "progression/card_effects.h"
#include "ui/popups.h"

namespace tamsovar::testing {
namespace {

// Stands where it is put and takes blows; its hurt window never runs down by itself.
class dummy : public default_enemy {
  TAMSOVAR_KIND(dummy, default_enemy)
 public:
  void on_create() override {
    set_mask(-10, -60, 10, 0);  // as tall as the Knight
    myName = "Dummy";
    hp = maxhp = 100;
  }
};

struct field : battlefield {
  field() {
    store().attack_speed = 0;  // the Knight never swings: only the card weapons hit
  }
  dummy* put(double x, double damaged = 0, double shield = 0) {
    auto* d = tg->create<dummy>(x, battle_ground_y);
    d->damaged = damaged, d->shield = shield;
    return d;
  }
  int hits() const { return tg.platform.audio.count("sfx_enemy_hit"); }
};

// Where the orb passes at angle 0: right of the Knight's middle.
constexpr double orb_right = 140 + weapon_orb::centre_dx + 84;

TEST(card_orb, hits_for_its_level_plus_the_side_weapon_bonus) {
  struct row {
    double level, sideweapon, shield, damage;
  };
  for (const row r : {row{1, 0, 0, 5}, row{1, 0, 2, 6}, row{1, 3, 0, 11}, row{1, 3, 2, 12}, row{4, 1, 0, 9}}) {
    field f;
    f.store().card_lvl_orb = r.level, f.store().perk_lvl_sideweapon = r.sideweapon;
    f.tg->create<weapon_orb>(140, battle_ground_y);
    dummy* d = f.put(orb_right, 0, r.shield);
    f.tg.run(3);
    SCOPED_TRACE(r.damage);
    EXPECT_EQ(d->hp, 100 - r.damage);
    EXPECT_EQ(d->shield, r.shield);  // the orb leaves shields alone
    EXPECT_EQ(d->damaged, 0);        // and never blocks the Knight's blows
    EXPECT_EQ(f.hits(), 1);          // stunned for 15 frames after a hit
    auto* shown = f.tg->instances.first<show_damage>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->myDamage, r.damage);
  }
}

TEST(card_orb, rings_on_a_guarded_enemy_every_frame_without_hurting_it) {
  field f;
  f.tg->create<weapon_orb>(140, battle_ground_y);
  dummy* d = f.put(orb_right, 100);
  f.tg.run(4);
  EXPECT_EQ(d->hp, 100);
  EXPECT_GE(f.hits(), 3);
  EXPECT_EQ(f.tg->instances.first<weapon_orb>()->stun, 0);
}

TEST(card_orb, circles_once_in_144_frames_and_stands_still_in_a_pause) {
  field f;
  auto* orb = f.tg->create<weapon_orb>(140, battle_ground_y);
  f.tg.run(36);  // a quarter turn, counter-clockwise: straight above
  EXPECT_NEAR(orb->x, 140 + weapon_orb::centre_dx, 1e-6);
  EXPECT_NEAR(orb->y, battle_ground_y + weapon_orb::centre_dy - 84, 1e-6);
  f.tg.run(108);
  EXPECT_NEAR(orb->angle, 360, 1e-9);
  EXPECT_NEAR(orb->x, orb_right, 1e-6);
  f.ctl->game_paused = 1;
  f.tg.run(10);
  EXPECT_NEAR(orb->angle, 360, 1e-9);
  EXPECT_LT(orb->depth, 0);  // drawn by height: low on the screen, in front
}

TEST(card_axe, strikes_one_unshielded_enemy_once_and_is_gone_after_80_frames) {
  field f;
  f.store().perk_lvl_sideweapon = 2;  // +3
  auto* axe = f.tg->create<attack_player_axe>(140, battle_ground_y - 8);
  // Tall enough that the axe stays inside them whatever its arc.
  dummy* shielded = f.put(150, 0, 1);
  dummy* first = f.put(160, 50);  // the axe ignores the hurt window
  dummy* second = f.put(170);
  for (dummy* d : {shielded, first, second}) d->set_mask(-200, -400, 200, 40);
  f.tg.run(1);
  EXPECT_EQ(f.tg.platform.audio.count("sfx_whoosh"), 1);
  const uint64_t id = axe->id;
  f.tg.run(78);
  EXPECT_TRUE(alive(*f.tg, id));
  f.tg.run(1);
  EXPECT_FALSE(alive(*f.tg, id));
  EXPECT_EQ(shielded->hp, 100);
  EXPECT_EQ(shielded->shield, 1);
  EXPECT_EQ(first->hp + second->hp, 200 - 8);  // level 1 + 4 + 3, to one of them
  EXPECT_EQ(f.hits(), 1);
}

TEST(card_axe, the_knight_throws_one_every_180_frames_while_the_card_is_on) {
  field f;
  f.store().card_slot_4 = 9;
  f.tg.run(179);
  EXPECT_FALSE(f.tg->instances.exists<attack_player_axe>());
  f.tg.run(1);
  auto* axe = f.tg->instances.first<attack_player_axe>();
  ASSERT_NE(axe, nullptr);
  EXPECT_EQ(axe->ystart, battle_ground_y - 8);
  EXPECT_EQ(f.ctl->throw_axe, 180);
}

TEST(card_fury, strikes_every_open_unshielded_enemy_it_passes_then_fades_past_the_edge) {
  field f;
  f.store().card_lvl_rage = 1;
  f.tg->create<attack_player_fury>(140, battle_ground_y);
  dummy* open = f.put(250);
  dummy* below_zero = f.put(300, -0.5);  // a counter that stepped past 0 counts as run out
  dummy* guarded = f.put(350, 4);
  dummy* shielded = f.put(400, 0, 3);
  EXPECT_EQ(f.tg.platform.audio.count("sfx_fireball"), 1);
  int frames = 0;
  while (f.tg->instances.exists<attack_player_fury>() && frames < 200) {
    f.tg.run(1);
    ++frames;
  }
  EXPECT_EQ(open->hp, 95);
  EXPECT_EQ(below_zero->hp, 95);
  EXPECT_EQ(open->damaged, 10);
  EXPECT_EQ(guarded->hp, 100);
  EXPECT_EQ(shielded->hp, 100);
  EXPECT_EQ(shielded->shield, 3);
  // 340 px at 6 a frame to the edge, then gone within 12 frames more
  EXPECT_GT(frames, 56);
  EXPECT_LE(frames, 57 + 12);
}

TEST(card_weapons, hit_nothing_in_a_pause_or_after_the_run) {
  for (int pause = 0; pause < 2; ++pause) {
    field f;
    (pause ? f.ctl->game_paused : f.ctl->game_over) = 1;
    f.tg->create<attack_player_fury>(140, battle_ground_y);
    f.tg->create<attack_player_axe>(140, battle_ground_y - 8);
    dummy* d = f.put(200);
    d->set_mask(-400, -400, 400, 40);
    f.tg.run(30);
    EXPECT_EQ(d->hp, 100);
    // the axe and the wave fly on regardless
    EXPECT_GT(f.tg->instances.first<attack_player_fury>()->x, 140 + 29 * 6);
  }
}

TEST(card_critgold, pays_only_with_the_card_on) {
  store_record s;
  check_critgold(s);
  EXPECT_EQ(s.gold, 0);
  s.card_slot_3 = 6, s.card_lvl_critgold = 2;
  check_critgold(s);
  EXPECT_EQ(s.gold, 7);
  EXPECT_EQ(s.gold_earned, 7);
}

TEST(card_critgold, a_critical_swing_pays_it) {
  field f;
  f.store().attack_speed = 1, f.store().critical_chance = 100;
  f.store().card_slot_1 = 6;
  f.knight->attack_buffer = 90;
  dummy* d = f.put(200);
  for (int i = 0; i < 10 && f.knight->hit_check == 0; ++i) f.tg.run(1);
  ASSERT_LT(d->hp, 100);
  EXPECT_EQ(f.store().gold, 5);
}

TEST(card_mine, pays_its_gems_once_when_the_knight_runs_over_it) {
  field f;
  f.store().card_lvl_mineshaft = 2;
  auto* mine = f.tg->create<mineshaft>(mineshaft_x, battle_ground_y);
  const double gems = f.store().gems, earned = f.store().gems_earned;
  for (int i = 0; i < 200; ++i) f.tg.run(1);  // he runs on, over it and beyond
  EXPECT_EQ(mine->used, 1);
  EXPECT_EQ(f.store().gems, gems + 3);
  EXPECT_EQ(f.store().gems_earned, earned + 3);
  auto* note = f.tg->instances.first<show_status_long>();
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->myText, "Mined 3 gems");
  EXPECT_LT(mine->x, f.knight->x);  // it scrolled by under him and stays
}

TEST(card_stage_start, brings_the_orb_every_stage_and_the_mine_every_third) {
  struct row {
    double card, stage;
    int orbs, mines;
  };
  for (const row r : {row{5, 2, 1, 0}, row{4, 2, 0, 0}, row{4, 3, 0, 1}, row{4, 6, 0, 1}, row{0, 3, 0, 0}}) {
    battle b;
    b->store.card_slot_1 = r.card;
    b->store.current_stage = r.stage - 1;
    b.clear_stage();
    SCOPED_TRACE(r.stage);
    EXPECT_EQ(b->instances.count<weapon_orb>(), r.orbs);
    EXPECT_EQ(b->instances.count<mineshaft>(), r.mines);
  }
}

}  // namespace
}  // namespace tamsovar::testing

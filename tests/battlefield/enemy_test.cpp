#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "battle_fixture.h"
#include "ui/effects.h"
#include "battlefield/enemy_attacks.h"
#include "battlefield/chests.h"
#include "battlefield/drops.h"
#include "platform/numbers.h"

namespace tamsovar {
namespace {

using testing::battlefield;

TEST(enemy, every_kind_has_its_pictures_and_a_death_that_plays_out) {
  const auto& assets = testing::shared_assets();
  for (const enemy_row* r : enemy_rows()) {
    const sprite_asset* alive = assets.find(r->sprite);
    const sprite_asset* dead = assets.find(r->death_sprite);
    EXPECT_TRUE(alive && alive->bbox_r > alive->bbox_l) << r->name << ": " << r->sprite;  // the Knight must hit it
    EXPECT_TRUE(dead && dead->speed > 0 && dead->frame_count() > 1) << r->name << ": " << r->death_sprite;
    EXPECT_EQ(enemy_row_named(r->display_name), r);
  }
}

TEST(enemy, set_up_scales_with_base_level_stage_gems_and_blood_moon) {
  struct scaling {
    const enemy_row* kind;
    double stage, base_level, gems, bloodmoon;
    double hp, attack_damage;
  };
  // The goblin rows build on each other: base level 14 gives 2 + 1.4 = 3.4 damage, 100,000 gems
  // add 1 for 4.4, and the moon doubles that to 8.8. Doubling before the gem bonus would give 7.8
  // instead. The pairs at stages 100 and 101, and at 55 and 56, pin the jumps on both sides of a
  // step.
  const scaling cases[] = {
      {&enemy_goblin, 11, 13, 0, 0, 24 + 2 + 13, 2 + 1.3},  // the first stage of Sunset Meadows
      {&enemy_goblin, 12, 14, 500, 0, 40, 3.4},
      {&enemy_goblin, 12, 14, 100000, 0, 40, 4.4},   // a rich Knight meets harder blows
      {&enemy_goblin, 12, 14, 100000, 1, 80, 8.8},   // doubled after the gem bonus
      {&enemy_goblin, 12, 14, 500, 2, 40, 3.4},      // the moon only rises next stage
      {&enemy_boss_mushroom, 10, 30, 0, 1, 270, 4},  // bosses ignore the moon
      {&enemy_mushroom, 100, 0, 0, 0, 5, 0.5},
      {&enemy_mushroom, 101, 0, 0, 0, 5 + 10, 0.5},
      {&enemy_boss_mushroom, 101, 175, 0, 0, 6060 + 175 + 10 + 202, 1 + 17.5},
      {&enemy_bonesy, 30, 0, 0, 0, 90 + 2, 3.3},
      {&enemy_boss_tokisaki, 55, 0, 0, 0, 1600, 5},
      {&enemy_boss_tokisaki, 56, 0, 0, 0, 1000 + 4200, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind->display_name) + " at stage " + std::to_string(c.stage));
    battlefield b;
    // All four values are written before make, since the figures are compared right after it with
    // no frame in between.
    b.store().current_stage = c.stage;
    b.store().enemy_base_level = c.base_level;
    b.store().gems = c.gems;
    b.store().bloodmoon = c.bloodmoon;
    auto* e = b.make(*c.kind);
    EXPECT_DOUBLE_EQ(e->hp, c.hp);
    EXPECT_DOUBLE_EQ(e->maxhp, c.hp);  // the bar starts full
    EXPECT_DOUBLE_EQ(e->attack_damage, c.attack_damage);
    EXPECT_EQ(e->myName, c.kind->display_name);
  }
}

TEST(enemy, attack_kind_and_height_come_with_the_row) {
  using enum enemy_attack;
  struct kind_case {
    const enemy_row* kind;
    enemy_attack attack;
    // Height above the ground line, subtracted from y because y grows downward. The negative lift
    // of -28 puts that boss below the line.
    double lift;
  };
  for (auto c :
       {kind_case{&enemy_goblin, melee, 0}, kind_case{&enemy_bat, projectile, 64},
        kind_case{&enemy_bee, projectile, 64}, kind_case{&enemy_ghoul, slowing, 0},
        kind_case{&enemy_spider, poisoning, 0}, kind_case{&enemy_mushroom_poison, poisoning, 0},
        kind_case{&enemy_boss_eyemon, projectile, 48}, kind_case{&enemy_boss_darkapprentice, projectile, 54},
        kind_case{&enemy_boss_darkone, projectile, -28}}) {
    battlefield b;
    auto* e = b.make(*c.kind);
    SCOPED_TRACE(e->myName);
    EXPECT_EQ(e->attack, c.attack);
    EXPECT_EQ(e->y, battle_ground_y - c.lift);
  }
  // The dump keeps its three numbers for the attack kind.
  struct dump_case {
    enemy_attack attack;
    // Slowing and poisoning share the ranged value 2, so only the other two numbers tell them
    // apart.
    double ranged, slow, poison;
  };
  for (auto c : {dump_case{melee, 0, 0, 0}, dump_case{projectile, 1, 0, 0}, dump_case{slowing, 2, 1, 0},
                 dump_case{poisoning, 2, 0, 1}}) {
    const attack_dump d = dump_of(c.attack);
    EXPECT_EQ(d.ranged, c.ranged);
    EXPECT_EQ(d.attack_slow, c.slow);
    EXPECT_EQ(d.attack_poison, c.poison);
  }
  // Each Bonesy draws its own pace.
  battlefield b;
  // Both are made on one battlefield, so they take successive draws from the same random source.
  const double a = b.make(enemy_bonesy, 1000)->attack_buffer_cap, z = b.make(enemy_bonesy, 3000)->attack_buffer_cap;
  EXPECT_NE(a, z);
  EXPECT_GT(a, 52);
  EXPECT_LE(a, 64);
}

TEST(enemy, shields_for_the_dark_one_and_the_last_two_areas) {
  {
    battlefield b;
    b.store().current_stage = 200;
    EXPECT_EQ(b.make(enemy_boss_darkone)->shield, 50);
  }
  struct area_case {
    const char* area;
    // The bounds are multiplied by 2,000 enemies: 0.04 to 0.095 allows 80 to 190 shields, 0.07 to
    // 0.13 allows 140 to 260. Two zeros demand that no shield turns up at all.
    double low, high;  // share of shielded rank and file
  };
  for (auto c : {area_case{"Deaths Hollow", 0.04, 0.095}, area_case{"Dark Lair", 0.07, 0.13},
                 area_case{"Ice Cavern", 0, 0}}) {
    battlefield b;
    b.store().current_area = c.area;
    int shielded = 0, boss_shielded = 0;
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
      auto* e = b.make(enemy_mushroom);
      // Counts a shield of exactly 2, so a shield of another strength would drag the share below
      // its lower bound.
      shielded += e->shield == 2;
      e->remove();
      auto* boss = b.make(enemy_boss_tokisaki);
      boss_shielded += boss->shield > 0;
      boss->remove();
      // Each round leaves two removed instances; sweeping them out keeps 4,000 of them from piling
      // up in the list.
      b.g().instances.compact();
    }
    EXPECT_GE(shielded, c.low * n) << c.area;
    EXPECT_LE(shielded, c.high * n) << c.area;
    EXPECT_EQ(boss_shielded, 0) << c.area;
  }
}

TEST(enemy, death_pays_kill_gold_counts_the_kill_and_leaves_loot) {
  struct death_case {
    const enemy_row* kind;
    double bloodmoon, gold, keys, gems;
  };
  // With kill gold at 4 a death pays 5, and 10 under the moon, for boss and goblin alike. Keys and
  // gems do not change with the moon.
  for (auto c : {death_case{&enemy_goblin, 0, 5, 0, 0}, death_case{&enemy_goblin, 1, 10, 0, 0},
                 death_case{&enemy_boss_spworm, 0, 5, 1, 3}, death_case{&enemy_boss_spworm, 1, 10, 1, 3}}) {
    battlefield b;
    b.store().killgold = 4;
    b.store().bloodmoon = c.bloodmoon;
    b.store().luck = 30;     // every kill leaves an orb
    b.ctl->game_paused = 1;  // death comes whatever the pause
    SCOPED_TRACE(std::string(c.kind->display_name) + " under moon " + std::to_string(c.bloodmoon));
    // Health below zero stands for a blow stronger than what was left; the later loop uses exactly
    // 0, which kills as well.
    b.make(*c.kind)->hp = -3;
    b.tg.run(1);
    EXPECT_EQ(b.store().gold, c.gold);
    EXPECT_EQ(b.store().gold_earned, c.gold);
    EXPECT_EQ(b.store().enemies_killed_run, 1);
    EXPECT_EQ(b.store().enemies_slain, 1);
    // The keys column serves twice, as a boss drops one key and counts as one boss slain.
    EXPECT_EQ(b.store().bosses_slain, c.keys);
    EXPECT_EQ(b.g().instances.count<item_guardiankey>(), c.keys);
    EXPECT_EQ(b.g().instances.count<item_gem>(), c.gems);
    EXPECT_EQ(b.g().instances.count<xp_orb>(), 1);
    // The enemy is replaced by its death animation within the same frame, and that animation no
    // longer counts as an enemy.
    EXPECT_EQ(b.g().instances.count<enemy>(), 0);
    ASSERT_EQ(b.g().instances.count<enemy_death>(), 1);
    EXPECT_EQ(b.g().instances.first<enemy_death>()->sprite_index->name, c.kind->death_sprite);
  }
  // Luck of 70 below zero: no orb ever.
  battlefield b;
  b.store().luck = -70;
  for (int i = 0; i < 50; ++i) b.make(enemy_mushroom, 1000 + 200 * i)->hp = 0;
  b.tg.run(1);
  EXPECT_EQ(b.g().instances.count<xp_orb>(), 0);
  EXPECT_EQ(b.store().enemies_killed_run, 50);
}

// A frozen enemy in reach keeps charging, and lets go once, the moment the freeze ends.
TEST(enemy, a_frozen_enemy_in_reach_strikes_once_when_it_thaws) {
  battlefield b;
  // Huge health on both sides keeps either from dying during the 300 frames, which would end the
  // test early.
  b.store().hp = b.store().maxhp = 1e9;
  auto* e = b.make(enemy_goblin, b.knight->x + 60);
  e->hp = e->maxhp = 1e9;
  // At one count per frame the freeze covers the 299 frames of the loop and ends in the single
  // frame run after it.
  e->frozen = 300;
  int released_while_frozen = 0;
  for (int i = 0; i < 299; ++i) {
    b.tg.run(1);
    // The hits present are added up after every frame, so even one that lived for a single frame
    // would leave the sum above 0.
    released_while_frozen += b.g().instances.count<enemy_hit>();
  }
  EXPECT_EQ(released_while_frozen, 0);
  EXPECT_GE(e->attack_buffer, 290);
  b.tg.run(1);
  EXPECT_EQ(b.g().instances.count<enemy_hit_medium>(), 1);
  // The strike spends the whole stored charge. If the roughly 300 frames of charge were kept,
  // further blows would follow at once.
  EXPECT_LT(e->attack_buffer, 1);
  EXPECT_DOUBLE_EQ(b.g().instances.first<enemy_hit_medium>()->attack_damage, e->attack_damage);
}

TEST(enemy, the_dark_bosses_grow_stronger_while_the_knight_stands_at_them) {
  struct growth_case {
    const enemy_row* kind;
    double dx, frames, gained;
  };
  // Frames 149 and 150 fix the moment of the first gain. At 750 frames, five times as long, the
  // apprentice has gained 3 and not 5, so the gains are not one per 150 frames. The last case
  // stands too far away to gain anything.
  for (auto c :
       {growth_case{&enemy_boss_darkapprentice, 60, 149, 0}, growth_case{&enemy_boss_darkapprentice, 60, 150, 1},
        growth_case{&enemy_boss_darkapprentice, 60, 750, 3}, growth_case{&enemy_boss_darkone, 60, 450, 4},
        growth_case{&enemy_boss_darkone, 1500, 750, 0}}) {
    battlefield b;
    b.ctl->game_paused = 1;  // the field stands still; the boss's timer runs on regardless
    auto* e = b.make(*c.kind, b.knight->x + c.dx);
    e->hp = 1e12;
    // Growth is measured from the damage at creation, which already holds the stage and level
    // scaling.
    const double start = e->attack_damage;
    b.tg.run(static_cast<int>(c.frames));
    EXPECT_DOUBLE_EQ(e->attack_damage - start, c.gained) << e->myName << " after " << c.frames;
  }
}

TEST(enemy, a_boss_near_the_knight_takes_over_the_music) {
  battlefield b;
  b.ctl->game_paused = 1;  // whatever the pause
  b.make(enemy_boss_boneheads, b.knight->x + 400);
  b.tg.run(2);
  EXPECT_FALSE(b.tg.platform.audio.is_playing("bgm_boss"));
  // The same boss is moved closer, so distance is all that changes between the two checks: silent
  // at 400, playing at 100.
  b.g().instances.first<enemy>()->x = b.knight->x + 100;
  b.tg.run(2);
  EXPECT_TRUE(b.tg.platform.audio.is_playing("bgm_boss"));
}

TEST(enemy, scrolls_and_counts_down_only_while_the_battle_runs) {
  battlefield b;
  // Scrolling takes both speeds, 1.5 * 2 = 3 a frame, while the timers fall by the game speed
  // alone: 10 to 8.5 and 3 to 1.5.
  b.store().game_speed = 1.5;
  b.ctl->current_speed = 2;
  auto* e = b.make(enemy_mushroom, 3000);
  e->damaged = 10;
  e->burning = 3;
  b.tg.run(1);
  EXPECT_DOUBLE_EQ(e->x, 3000 - 3);
  EXPECT_DOUBLE_EQ(e->damaged, 8.5);
  EXPECT_DOUBLE_EQ(e->burning, 1.5);
  b.ctl->game_paused = 1;
  // Five running frames would have moved it another 15 and used up the burn, so a pause that leaks
  // shows clearly.
  b.tg.run(5);
  EXPECT_DOUBLE_EQ(e->x, 3000 - 3);
  EXPECT_DOUBLE_EQ(e->damaged, 8.5);
}

TEST(enemy, a_burning_enemy_loses_the_fire_guardians_level_on_one_tick_in_eighteen) {
  battlefield b;
  b.store().guardian_ifrit_lvl = 3;
  auto* e = b.make(enemy_golem, 1e6);  // far beyond the Knight's reach
  e->hp = e->maxhp = 1e6;
  e->burning = 3600;
  int numbers = 0;
  for (int i = 0; i < 3600; ++i) {
    b.tg.run(1);
    // Damage numbers come and go, so the highest count seen is kept rather than the count at the
    // end.
    numbers = std::max(numbers, b.g().instances.count<show_damage>());
  }
  const double ticks = (1e6 - e->hp) / 3;
  EXPECT_EQ(ticks, std::round(ticks));  // whole ticks of the guardian's level
  // The expected loss is 200 ticks of 3, or 600 health. The spread of such a draw is about 14
  // ticks, so 45 leaves room for chance and still catches a wrong rate.
  EXPECT_NEAR(ticks, 200, 45);          // 3,600 frames at 2 in 36
  EXPECT_GT(numbers, 0);
  EXPECT_LE(e->burning, 0);
  const double after = e->hp;
  // At one tick in eighteen, 100 frames without a loss would be very unlikely if the enemy were
  // still burning.
  b.tg.run(100);
  EXPECT_EQ(e->hp, after);  // the fire is out
}

// The step's order: the burn tick, then the charge and strike, then death. An enemy in reach
// that the fire finishes still lets go of its blow in that last step.
TEST(enemy, a_burning_enemy_the_fire_finishes_still_strikes_in_its_last_step) {
  battlefield b;
  b.store().hp = b.store().maxhp = 1e9;
  b.store().attack_speed = 0;  // the Knight never swings: only the fire ends it
  b.store().guardian_ifrit_lvl = 5;
  auto* e = b.make(enemy_goblin, b.knight->x + 60);
  e->hp = 1;
  e->attack_buffer_cap = 0;  // strikes in every step
  e->burning = 3600;
  bool struck_as_it_fell = false;
  for (int i = 0; i < 3600 && b.g().instances.count<enemy>() > 0; ++i) {
    const uint64_t before = b.g().instances.made();
    b.tg.run(1);
    if (b.g().instances.count<enemy>() > 0) continue;
    b.g().instances.for_each<enemy_hit_medium>([&](enemy_hit_medium& h) { struck_as_it_fell |= h.id > before; });
  }
  EXPECT_EQ(b.g().instances.count<enemy>(), 0);
  EXPECT_TRUE(struck_as_it_fell);
}

TEST(enemy, health_bars_of_the_rank_and_file_follow_the_setting_and_bosses_always_show) {
  // Draws one enemy on a fresh battlefield and returns how many quads that took. A bar adds quads,
  // so comparing counts shows whether it was drawn without looking at pixels.
  auto quads = [](const enemy_row& kind, double setting) {
    battlefield b;
    b.store().show_healthbars = setting;
    b.g().screen.enabled = true;
    auto* e = b.make(kind);
    e->x = 240;  // on the screen: what lies off it is never drawn
    // Empties the canvas after the set-up, so the count holds the quads of this one draw call.
    b.g().screen.clear();
    e->enemy_draw(b.g().screen);
    return b.g().screen.quad_count();
  };
  EXPECT_GT(quads(enemy_goblin, 1), quads(enemy_goblin, 0));
  EXPECT_EQ(quads(enemy_boss_eyemon, 1), quads(enemy_boss_eyemon, 0));
  EXPECT_GT(quads(enemy_boss_eyemon, 0), quads(enemy_goblin, 0));
}

// The reach tests every enemy and the Knight ask each frame stop at the gap across when that
// alone is too far: they must answer as the whole gap does, on every side of the Knight, for a
// flier's corner gap, a flipped picture, a mask, no box at all, and right at the reach.
TEST(enemy, reach_tests_answer_as_the_whole_gap_does) {
  battlefield b;
  auto* walker = b.make(enemy_goblin);
  auto* flier = b.make(enemy_bat);
  auto* flipped = b.make(enemy_goblin);
  flipped->image_xscale = -1.5, flipped->image_yscale = -1;
  instance* point = b.g().create<instance>(0, 0);
  const instance* movers[] = {walker, flier, flipped, point};
  const instance* standers[] = {b.knight, flipped, point};
  const double inf = std::numeric_limits<double>::infinity();
  int corner_gaps = 0;
  for (const instance* s : standers)
    for (const instance* m : movers) {
      if (m == s) continue;
      for (double dx = -260; dx <= 260; dx += 6.5)
        for (double dy = -180; dy <= 180; dy += 11.25) {
          auto* a = const_cast<instance*>(m);
          a->x = s->x + dx, a->y = s->y + dy;
          const double gap = box_gap(*a, *s);
          double l, t, r, bt;
          a->bbox(l, t, r, bt);
          corner_gaps += gap > 0 && gap != std::abs(dx) && gap != std::abs(dy) && l != r;
          for (double reach : {gap, std::nextafter(gap, -inf), std::nextafter(gap, inf), 0.0, 70.0, 150.0}) {
            ASSERT_EQ(box_gap_at_most(*a, *s, reach), gap <= reach) << a->label() << " dx " << dx << " dy " << dy;
            ASSERT_EQ(box_gap_below(*a, *s, reach), gap < reach) << a->label() << " dx " << dx << " dy " << dy;
          }
        }
    }
  EXPECT_GT(corner_gaps, 0);  // the grid reaches the corners, where the hypotenuse counts
}

}  // namespace
}  // namespace tamsovar

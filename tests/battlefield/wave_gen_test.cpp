#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "battlefield/chests.h"
#include "battlefield/drops.h"
#include "battlefield/events.h"
#include "platform/numbers.h"

namespace tamsovar {
namespace {

using testing::battlefield;
using census_t = std::map<std::string, int>;

struct wave_case {
  const char* area;
  double stage, lures;
  // The whole census is compared, so a kind that should not be there fails as surely as a wrong
  // count.
  census_t expected;
};

TEST(wave_gen, spawns_the_areas_table_with_lures_multiplying_each_line) {
  // Lures enlarge the ordinary lines but not the boss: three of them in the Dark Lair still bring
  // a single one.
  const wave_case cases[] = {
      {"Mystic Meadows", 3, 0, {{"enemy_mushroom", 15}, {"enemy_goblin", 1}}},
      {"Mystic Meadows", 10, 0, {{"enemy_mushroom", 15}, {"enemy_boss_mushroom", 1}}},
      // the poison line joins only in the second cycle
      {"Mystic Meadows", 104, 0, {{"enemy_mushroom", 15}, {"enemy_mushroom_poison", 5}, {"enemy_bee", 1}}},
      {"Sunset Meadows",
       20,
       1,
       {{"enemy_mushroom", 14}, {"enemy_polis", 7}, {"enemy_goblin", 4}, {"enemy_boss_spworm", 1}}},
      {"Sunset Meadows",
       120,
       0,
       {{"enemy_mushroom", 12},
        {"enemy_polis", 6},
        {"enemy_mushroom_poison", 1},
        {"enemy_goblin", 1},
        {"enemy_bee", 2},
        {"enemy_boss_spworm", 1}}},
      {"Dark Lair",
       100,
       3,
       {{"enemy_bonesy", 24}, {"enemy_goblin", 11}, {"enemy_bat", 10}, {"enemy_ghoul", 16}, {"enemy_boss_darkone", 1}}},
      {"Deaths Hollow",
       84,
       2,
       {{"enemy_golem", 10},
        {"enemy_mushroom_poison", 9},
        {"enemy_goblin", 9},
        {"enemy_bat", 13},
        {"enemy_spider", 9},
        {"enemy_ghoul", 8},
        {"enemy_bonesy", 9}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.area) + " stage " + std::to_string(c.stage));
    battlefield b;
    b.store().current_area = c.area;
    b.store().current_stage = c.stage;
    b.store().active_lures = c.lures;
    b.store().luck = -100;  // no loot chest in the count
    b.spawned_wave();
    EXPECT_EQ(b.census(), c.expected);
    // A wave spends one charge, and with none left the count stays at 0 instead of going negative.
    EXPECT_EQ(b.store().active_lures, std::max(0.0, c.lures - 1));
  }
}

// Every stacked lure is answered until the wave would pass the size memory allows; then as
// many as keep it within, the whole wave scaled down together.
TEST(wave_gen, a_wave_answers_every_lure_up_to_the_size_memory_allows) {
  struct row {
    const char* area;
    double stage, lures, most, answered;
  };
  const row rows[] = {
      {"Mystic Meadows", 2, 120, max_wave_enemies, 120},   // 255 Mushkins
      {"Grim Graveyard", 36, 300, max_wave_enemies, 300},  // 19 + 17 x 300
      {"Mystic Meadows", 2, 1e9, 1000, 492},               // 15 + 2 x 492 = 999
      {"Grim Graveyard", 36, 1e9, 1000, 57},               // 19 + 17 x 57 = 988
      {"Mystic Meadows", 2, 1e9, 10, 0},                   // the bare wave is larger still
      {"Mystic Meadows", 2, 1e15, max_wave_enemies, 124992},
  };
  for (const row& r : rows)
    EXPECT_EQ(lures_answered(area_wave(r.area), r.stage, r.lures, r.most), r.answered) << r.area << " " << r.lures;
}

TEST(wave_gen, lure_charges_grow_three_waves_and_then_run_out) {
  battlefield b;
  b.store().luck = -100;
  b.store().active_lures = 3;
  int mushkins[4];
  for (int i = 0; i < 4; ++i) {
    auto* w = b.spawned_wave();
    // Counted before the clearing below, while this wave is still standing.
    mushkins[i] = b.census()["enemy_mushroom"];
    b.g().instances.for_each<default_enemy>([](default_enemy& e) { e.remove(); });
    // The spent generator goes as well, so the next round has just its own, and compacting then
    // gives the next census an empty field.
    w->remove();
    b.g().instances.compact();
  }
  // Each charge adds 2 to the base of 15, and the wave counts the charge it is about to spend: 15
  // + 3 * 2 = 21, then 19, 17 and 15.
  EXPECT_EQ(mushkins[0], 21);
  EXPECT_EQ(mushkins[1], 19);
  EXPECT_EQ(mushkins[2], 17);
  EXPECT_EQ(mushkins[3], 15);
}

TEST(wave_gen, every_tenth_stage_brings_the_areas_boss_ahead_of_the_wave) {
  const std::pair<const char*, const char*> bosses[] = {
      {"Mystic Meadows", "enemy_boss_mushroom"},       {"Sunset Meadows", "enemy_boss_spworm"},
      {"Whisper Woods", "enemy_boss_eyemon"},          {"Grim Graveyard", "enemy_boss_boneheads"},
      {"Deadly Dungeon", "enemy_boss_darkapprentice"}, {"Cursed Courtyard", "enemy_boss_boneheads"},
      {"Ice Cavern", "enemy_boss_tokisaki"},           {"Snowy Peak", "enemy_boss_eyemon"},
      {"Deaths Hollow", "enemy_boss_tokisaki"},        {"Dark Lair", "enemy_boss_darkone"}};
  // Areas follow each other in stretches of ten stages, so the first runs from 1 to 10 and the
  // last from 91 to 100.
  double area_start = 1;
  for (const auto& pick : bosses) {
    const char* const area = pick.first;
    const char* const boss_kind = pick.second;
    // The ninth and tenth stage of the stretch, such as 9 and 10: no boss on the one, exactly one
    // on the other.
    for (double stage : {area_start + 8, area_start + 9}) {
      SCOPED_TRACE(std::string(area) + " stage " + std::to_string(stage));
      battlefield b;
      b.store().current_area = area;
      b.store().current_stage = stage;
      b.spawned_wave();
      int bosses_seen = 0;
      b.g().instances.for_each<default_enemy>([&](default_enemy& e) {
        if (!truthy(e.boss)) return;
        ++bosses_seen;
        EXPECT_EQ(e.kind->name, boss_kind);
        EXPECT_GE(e.x, std::string(area) == "Dark Lair" ? 4600 : 1000);
      });
      EXPECT_EQ(bosses_seen, stage == area_start + 9 ? 1 : 0);
    }
    area_start += 10;
  }
}

TEST(wave_gen, the_wave_comes_150_frames_in_at_any_game_speed) {
  for (double speed : {1.0, 2.5, 5.0}) {
    battlefield b;
    b.store().game_speed = speed;
    // Created directly and left to count down by itself, as the wait is what is measured. The
    // timer goes by frames and must not be scaled with the game speed.
    b.tg->create<waveGen>(140, battle_ground_y);
    b.tg.run(149);
    EXPECT_FALSE(b.g().instances.exists<default_enemy>()) << speed;
    b.tg.run(1);
    EXPECT_TRUE(b.g().instances.exists<enemy>()) << speed;
  }
}

TEST(wave_gen, an_area_no_table_knows_gets_the_wave_of_its_stage) {
  battlefield b;
  b.store().current_area = "Nowhere";
  b.store().current_stage = 23;  // in Whisper Woods' stretch
  b.store().luck = -100;
  // Stage 23 falls in the stretch from 21 to 30, whose wave is used when the name matches no
  // table.
  b.spawned_wave();
  auto n = b.census();
  EXPECT_EQ(n["enemy_mushroom"], 10);
  EXPECT_EQ(n["enemy_mushroom_poison"], 3);
}

TEST(wave_gen, chests_and_events_follow_the_stage_number) {
  struct chest_case {
    double stage;
    bool coins, event;
  };
  // Stage 3 brings the coin chest, 5 an event, 15 both and 7 neither, so the two are decided
  // independently.
  for (auto c : {chest_case{3, true, false}, chest_case{5, false, true}, chest_case{15, true, true},
                 chest_case{7, false, false}}) {
    battlefield b;
    b.tg.platform.ads.loaded = true;  // the coin chest is offered only with an advertisement ready
    b.store().current_stage = c.stage;
    b.spawned_wave();
    EXPECT_EQ(b.g().instances.exists<chest_coins>(), c.coins) << c.stage;
    // Either landmark will do, since which of the two appears is not what this test is about.
    const bool event = b.g().instances.exists<event_well>() || b.g().instances.exists<event_ironforge>();
    EXPECT_EQ(event, c.event) << c.stage;
  }
  // Luck of 100 always brings a loot chest, a member of the enemy family.
  battlefield b;
  b.store().luck = 100;
  b.store().total_runs = 5;  // past the early runs' second chest
  b.spawned_wave();
  EXPECT_EQ(b.g().instances.count<loot_chest>(), 1);
}

// The clear test, step by step: what holds the stage open, and what it does once.
TEST(wave_gen, the_stage_stays_open_while_anything_that_holds_it_remains) {
  battlefield b;
  // A tenth stage, so a boss and its key are there to hold the stage open after the ordinary
  // enemies are gone.
  b.store().current_stage = 10;
  b.store().bloodmoon = 1;
  b.store().challenge_a = 2;
  b.store().goal_survivor = 3;
  b.store().luck = -100;
  auto* w = b.spawned_wave();
  // Paused, the battlefield stands still while deaths play out; the test ignores the pause.
  b.ctl->game_paused = 1;
  b.tg.run(1);
  EXPECT_EQ(b.ctl->stage_complete, 0);

  // Slay all but the boss: the death animations hold the stage until they have played out.
  enemy* the_boss = nullptr;
  b.g().instances.for_each<enemy>([&](enemy& e) {
    // The boss is remembered and spared. The pointer stays good because nothing kills the boss
    // before the test does.
    if (truthy(e.boss)) the_boss = &e;
    else
      e.hp = 0;
  });
  b.tg.run(1);
  EXPECT_TRUE(b.g().instances.exists<enemy_death>());
  EXPECT_EQ(b.ctl->stage_complete, 0);
  // Ample time for the animations to finish even though the game is paused, which leaves the boss
  // as the one thing holding the stage.
  b.tg.run(200);
  EXPECT_FALSE(b.g().instances.exists<enemy_death>());
  EXPECT_EQ(b.ctl->stage_complete, 0);  // the boss still stands

  // The boss falls; its key holds the stage after its death animation is gone.
  the_boss->hp = 0;
  b.tg.run(200);
  // With the animation gone and the key present, the next check can blame the key alone.
  ASSERT_FALSE(b.g().instances.exists<enemy_death>());
  ASSERT_TRUE(b.g().instances.exists<item_guardiankey>());
  EXPECT_EQ(b.ctl->stage_complete, 0);

  // A run that has ended is never cleared.
  b.ctl->game_over = 1;
  // The last key is taken away while the run is over, so the ended run itself is all that can keep
  // the stage from completing.
  b.g().instances.for_each<item_guardiankey>([](item_guardiankey& k) { k.remove(); });
  b.tg.run(1);
  EXPECT_EQ(b.ctl->stage_complete, 0);

  b.ctl->game_over = 0;
  // Three frames rather than one, so a reward paid again on every frame would push the goal past
  // 4.
  b.tg.run(3);
  EXPECT_EQ(b.ctl->stage_complete, 1);
  EXPECT_EQ(w->waveWait, 0);
  EXPECT_EQ(b.store().bloodmoon, 0);
  EXPECT_EQ(b.store().goal_survivor, 4);  // once, not every frame
}

TEST(wave_gen, a_blood_moon_rises_over_the_stage_after_the_roll) {
  struct moon_case {
    double total_runs, stage;
    bool can_roll;
  };
  // The cases sit on both sides of each limit: one finished run against two, and stage 5 against
  // stage 6. Both conditions have to hold.
  for (auto c : {moon_case{0, 50, false}, moon_case{1, 50, false}, moon_case{2, 5, false}, moon_case{2, 6, true}}) {
    battlefield b;
    b.store().total_runs = c.total_runs;
    b.store().current_stage = c.stage;
    int rolled = 0;
    for (int i = 0; i < 3000; ++i) {
      // Cleared before each roll, so a moon left from the previous round is not counted twice.
      b.store().bloodmoon = 0;
      // The roll happens while the generator is created, so it can be removed at once without
      // running a frame.
      b.tg->create<waveGen>(140, battle_ground_y)->remove();
      // The value 2 means a moon that is waiting for the next stage; 1 is the moon in force.
      rolled += b.store().bloodmoon == 2;
    }
    // 6 in 666 of 3000 is about 27
    if (c.can_roll) EXPECT_GT(rolled, 10) << c.stage;
    else
      EXPECT_EQ(rolled, 0) << c.total_runs << " runs, stage " << c.stage;
  }

  // Rolled on stage N: stage N + 1 is the Blood Moon, and it is over after it.
  battlefield b;
  b.store().bloodmoon = 2;
  // Plays one stage in short: spawns the wave, removes enemies and death animations, and runs one
  // frame for the generator to notice the empty field. The generator is then removed and the
  // completion flag reset, so the next call starts a new stage.
  auto clear_stage = [&] {
    auto* w = b.spawned_wave();
    b.g().instances.for_each<default_enemy>([](default_enemy& e) { e.remove(); });
    b.g().instances.for_each<instance>([](instance& i) {
      if (i.is<enemy_death>()) i.remove();
    });
    b.tg.run(1);
    w->remove();
    b.ctl->stage_complete = 0;
  };
  clear_stage();
  // Each cleared stage moves the value down by one: 2, the promise, becomes 1, the moon itself,
  // and then 0.
  EXPECT_EQ(b.store().bloodmoon, 1);
  clear_stage();
  EXPECT_EQ(b.store().bloodmoon, 0);
}

}  // namespace
}  // namespace tamsovar

#include "home/bestiary.h"

#include <gtest/gtest.h>

#include <set>

#include "battlefield/enemies.h"
#include "home_fixture.h"

namespace tamsovar {
namespace {

using testing::started_game;

struct book : started_game {
  book() { enter("rm_menu_bestiary"); }
  show_bestiary& view() { return one<show_bestiary>(); }
  void next() { tap_on(one<btn_bestiary_last>()); }
  void last() { tap_on(one<btn_bestiary_next>()); }
};

TEST(bestiary, shows_every_creature_once_with_its_battle_figure_and_its_own_texts) {
  book f;
  EXPECT_EQ(f.one<show_menu_bestiary>().heading, "Bestiary");
  EXPECT_EQ(f.one<btn_bestiary_last>().label(), "Next");
  EXPECT_EQ(f.one<btn_bestiary_next>().label(), "Last");
  // the entries as the book writes them, which differ from some battle names
  const char* const names[] = {
      "Name: Mushkin\nType: Beast - Ground",           "Name: Poison Mushkin\nType: Beast - Ground",
      "Name: Bat\nType: Beast - Flying",               "Name: Bee\nType: Beast - Flying",
      "Name: Bonesy\nType: Undead - Ground",           "Name: Ghoul\nType: Undead - Flying",
      "Name: Goblin\nType: Beast - Ground",            "Name: Golem\nType: Beast - Ground",
      "Name: Polis\nType: Plant - Ground",             "Name: Spider\nType: Beast - Ground",
      "Name: Sprouter\nType: Plant - Ground",          "Name: Boss Bonehead\nType: Boss - Ground",
      "Name: Boss Eyemon\nType: Boss - Flying",        "Name: Boss Spworm\nType: Boss - Ground",
      "Name: Boss Mushkin\nType: Boss - Ground",       "Name: Tokisaki\nType: Boss - Ground",
      "Name: Boss Dark Apprentice\nType: Boss - Flying", "Name: Boss Dark One\nType: Boss - Ground",
  };
  const char* const figures[] = {
      "spr_mushroom", "spr_mushroom_poison", "spr_bat",           "spr_bee_fly",         "spr_bonesy",
      "spr_ghoul",    "spr_goblin_run",      "spr_golem",         "spr_polis",           "spr_spider",
      "spr_sprouter", "spr_boss_boneheads",  "spr_boss_eyemon",   "spr_boss_spworm",     "spr_boss_mushroom",
      "spr_boss_tokisaki", "spr_enemy_darkapprentice", "spr_darkone",
  };
  std::set<const enemy_row*> creatures;
  for (int i = 0; i < 18; ++i) {
    SCOPED_TRACE(i);
    show_bestiary& v = f.view();
    EXPECT_EQ(v.my_id, i);
    EXPECT_EQ(v.total_ids, 17);
    EXPECT_EQ(v.myName, names[i]);
    EXPECT_FALSE(v.myDesc.empty());
    ASSERT_NE(v.sprite_index, nullptr);  // the art exists
    EXPECT_EQ(v.sprite_index->name, figures[i]);
    EXPECT_EQ(v.image_speed, 0.75);
    creatures.insert(bestiary_entries()[i].creature);
    f.next();
  }
  // every kind the battle has is in the book, so a new kind cannot be left out unseen
  EXPECT_EQ(creatures, std::set<const enemy_row*>(enemy_rows().begin(), enemy_rows().end()));
  EXPECT_EQ(f.view().my_id, 0);  // eighteen steps forward come back round
  EXPECT_EQ(f.tg.platform.audio.count("sfx_click"), 18);
}

TEST(bestiary, steps_wrap_both_ways_and_the_screen_always_opens_on_the_first_entry) {
  book f;
  f.last();
  EXPECT_EQ(f.view().my_id, 17);
  EXPECT_EQ(f.view().myName, "Name: Boss Dark One\nType: Boss - Ground");
  f.next();
  EXPECT_EQ(f.view().my_id, 0);
  f.last();
  f.last();
  EXPECT_EQ(f.view().my_id, 16);
  f.enter("rm_menu_home");
  f.enter("rm_menu_bestiary");
  EXPECT_EQ(f.view().my_id, 0);
  EXPECT_EQ(f.view().myName, "Name: Mushkin\nType: Beast - Ground");
}

TEST(bestiary, an_id_outside_the_book_keeps_the_entry_shown) {
  book f;
  f.next();
  for (double bad : {18.0, -1.0, 2.5}) {
    show_bestiary& v = f.view();
    v.my_id = bad;
    v.total_ids = 0;
    v.set_bestiary();
    EXPECT_EQ(v.myName, "Name: Poison Mushkin\nType: Beast - Ground");
    EXPECT_EQ(v.total_ids, 17);
    v.my_id = 1;
  }
}

}  // namespace
}  // namespace tamsovar

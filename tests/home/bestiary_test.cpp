/*
 * Drives the bestiary screen by taps and compares what it shows with the book's entries and the
 * battle's enemy table. The fixture enters the room, steps with the two buttons and looks up the
 * showing object, whose my_id is the index of the entry on display. The first test ties the entry
 * list to the enemy table and walks the whole book; the others rely on its length to check
 * wrapping and ids that match no entry.
 */
#include "home/bestiary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battlefield/enemies.h"
#include "home_fixture.h"

namespace tamsovar {
namespace {

using testing::started_game;

struct book : started_game {
  book() { enter("rm_menu_bestiary"); }
  show_bestiary& view() { return one<show_bestiary>(); }
  // The helpers follow the button labels, not the type names: btn_bestiary_last is labelled "Next"
  // and steps forward, btn_bestiary_next is labelled "Last" and steps back.
  void next() { tap_on(one<btn_bestiary_last>()); }
  void last() { tap_on(one<btn_bestiary_next>()); }
};

// The book's length; the first test proves it holds each kind of the enemy table once.
const int creatures = static_cast<int>(bestiary_entries().size());

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(bestiary, shows_every_creature_once_with_its_battle_figure_and_its_own_texts) {
  book f;
  EXPECT_EQ(f.one<show_menu_bestiary>().heading, "Bestiary");
  EXPECT_EQ(f.one<btn_bestiary_last>().label(), "Next");
  EXPECT_EQ(f.one<btn_bestiary_next>().label(), "Last");
  // every kind the battle has is in the book, once, so a new kind cannot be left out unseen
  std::vector<std::string> kinds, in_book;
  for (const enemy_row* r : enemy_rows()) kinds.emplace_back(r->name);
  for (const bestiary_entry& e : bestiary_entries()) in_book.emplace_back(e.creature->name);
  std::string missing;
  for (const std::string& k : kinds)
    if (std::count(in_book.begin(), in_book.end(), k) != 1) missing += " " + k;
  // Sorting both sides leaves the book free to use its own order, while a missing, extra or
  // doubled name still makes the lists differ. The message also names kinds entered more than
  // once, as it collects every count other than 1.
  ASSERT_EQ(sorted(in_book), sorted(kinds))
      << "each enemy kind needs one entry in src/home/bestiary.cpp; without one entry:" << missing;
  for (int i = 0; i < creatures; ++i) {
    SCOPED_TRACE(i);
    show_bestiary& v = f.view();
    const bestiary_entry& e = bestiary_entries()[static_cast<size_t>(i)];
    EXPECT_EQ(v.my_id, i);
    EXPECT_EQ(v.total_ids, creatures - 1);
    EXPECT_EQ(v.myName, e.name_text);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // check.
    EXPECT_EQ(v.myName.rfind("Name: ", 0), 0u);
    EXPECT_NE(v.myName.find("\nType: "), std::string::npos);
    EXPECT_FALSE(v.myDesc.empty());
    ASSERT_NE(v.sprite_index, nullptr);  // the art exists
    EXPECT_EQ(v.sprite_index->name, e.creature->sprite);
    EXPECT_EQ(v.image_speed, 0.75);
    f.next();
  }
  EXPECT_EQ(f.view().my_id, 0);  // as many steps forward as entries come back round
  EXPECT_EQ(f.tg.platform.audio.count("sfx_click"), creatures);  // one click a step
  // the book writes some names its own way
  for (auto [kind, text] : {std::pair{&enemy_golem, "Name: Golem\nType: Beast - Ground"},
                            std::pair{&enemy_boss_boneheads, "Name: Boss Bonehead\nType: Boss - Ground"},
                            std::pair{&enemy_boss_tokisaki, "Name: Tokisaki\nType: Boss - Ground"}})
    for (const bestiary_entry& e : bestiary_entries()) {
      // Entries are matched by the address of the enemy row, so the text may differ from the row's
      // own name.
      if (e.creature == kind) {
        EXPECT_EQ(e.name_text, std::string(text));
      }
    }
}

TEST(bestiary, steps_wrap_both_ways_and_the_screen_always_opens_on_the_first_entry) {
  book f;
  f.last();
  EXPECT_EQ(f.view().my_id, creatures - 1);
  EXPECT_EQ(f.view().myName, bestiary_entries().back().name_text);
  f.next();
  EXPECT_EQ(f.view().my_id, 0);
  f.last();
  f.last();
  EXPECT_EQ(f.view().my_id, creatures - 2);
  // The screen is left on the last entry but one, so opening on 0 again shows that the position is
  // not remembered.
  f.enter("rm_menu_home");
  f.enter("rm_menu_bestiary");
  EXPECT_EQ(f.view().my_id, 0);
  EXPECT_EQ(f.view().myName, "Name: Mushkin\nType: Beast - Ground");
}

TEST(bestiary, an_id_outside_the_book_keeps_the_entry_shown) {
  book f;
  // Moving off the first entry lets the loop tell a kept entry from a fall back to entry 0.
  f.next();
  // One past the last index, one below the first, and a fraction between two valid ids.
  for (double bad : {double(creatures), -1.0, 2.5}) {
    show_bestiary& v = f.view();
    v.my_id = bad;
    // Zeroed so that the check below proves set_bestiary writes the total even when it turns the
    // id down.
    v.total_ids = 0;
    v.set_bestiary();
    EXPECT_EQ(v.myName, "Name: Poison Mushkin\nType: Beast - Ground");
    EXPECT_EQ(v.total_ids, creatures - 1);
    v.my_id = 1;
  }
}

}  // namespace
}  // namespace tamsovar

// The card screens through taps: selecting, equipping, unlocking and unequipping; buying one
// card and opening it; buying in bulk; upgrading by holding; and what reaches the save file.
#include <gtest/gtest.h>

#include "ui/effects.h"
#include "state/card_book.h"
#include "home/cards.h"
#include "home_fixture.h"

namespace tamsovar {
namespace {

using testing::started_game;

struct card_screen : started_game {
  card_screen() { s().story_scene = 1; }
  card_slot& cell(double id) {
    card_slot* found = nullptr;
    tg->instances.for_each<card_slot>([&](card_slot& c) {
      if (c.my_id == id) found = &c;
    });
    if (!found) throw std::runtime_error("no such cell");
    return *found;
  }
  card_active& slot(int index) {
    card_active* found = nullptr;
    tg->instances.for_each<card_active>([&](card_active& c) {
      if (c.my_slot == index) found = &c;
    });
    if (!found) throw std::runtime_error("no such slot");
    return *found;
  }
  double selected() { return one<show_menu_cards>().card_selected; }
  void pick(double id) {
    tap_on(cell(id));
    run(5);
  }
  void press(double x, double y) { frame_with(input_event::type::down, x, y); }
  void release(double x, double y) { frame_with(input_event::type::up, x, y); }
  void frame_with(input_event::type kind, double x, double y) {
    input_event e;
    e.kind = kind, e.x = x, e.y = y;
    tg->frame({e});
  }
  int played(const char* name) { return tg.platform.audio.count(name); }
};

TEST(card_screen, a_tap_selects_an_owned_card_and_a_tap_elsewhere_clears_it) {
  card_screen f;
  f.s().card_orb = 1;
  f.enter("rm_menu_cards");
  EXPECT_EQ(f.selected(), 0);
  f.pick(5);
  EXPECT_EQ(f.selected(), 5);
  EXPECT_EQ(f.cell(5).selected, 1);
  f.pick(2);  // not owned: the press clears, the release selects nothing
  EXPECT_EQ(f.selected(), 0);
  EXPECT_EQ(f.cell(5).selected, 0);
  // pressed on a card, released elsewhere: nothing
  const card_slot& orb = f.cell(5);
  f.press(orb.x, orb.y);
  f.release(240, 150);
  f.run(6);
  EXPECT_EQ(f.selected(), 0);
}

TEST(card_screen, equip_fills_usable_slots_unlocking_costs_gems_and_a_tap_unequips) {
  card_screen f;
  f.s().card_orb = 1, f.s().card_axes = 2, f.s().gems = 150;
  f.enter("rm_menu_cards");
  auto& equip = f.one<btn_card_equip>();
  EXPECT_FALSE(equip.lit());  // nothing selected
  f.pick(5);
  EXPECT_TRUE(equip.lit());
  f.tap_on(equip);
  EXPECT_EQ(f.s().card_slot_1, 5);
  EXPECT_EQ(f.played("sfx_click"), 1);
  f.run(1);
  EXPECT_EQ(f.slot(0).my_id, 5);
  EXPECT_FALSE(equip.lit());  // already in a slot

  f.pick(9);
  EXPECT_TRUE(equip.lit());  // lit, but slots 2 to 4 are locked: the tap does nothing
  f.tap_on(equip);
  EXPECT_EQ(f.s().card_slot_2, 0);
  EXPECT_EQ(f.played("sfx_click"), 1);

  f.tap_on(f.slot(2));  // slot 3 wants 200
  EXPECT_EQ(f.s().slot_3_unlocked, 0);
  f.tap_on(f.slot(1));  // slot 2 for 100
  EXPECT_EQ(f.s().slot_2_unlocked, 1);
  EXPECT_EQ(f.s().gems, 50);
  EXPECT_EQ(f.played("sfx_upgrade"), 1);
  f.run(5);
  f.pick(9);
  f.tap_on(f.one<btn_card_equip>());
  EXPECT_EQ(f.s().card_slot_2, 9);

  f.tap_on(f.slot(0));  // off again; still owned, and can come back
  EXPECT_EQ(f.s().card_slot_1, 0);
  EXPECT_EQ(f.s().card_orb, 1);
  f.run(5);
  f.pick(5);
  f.tap_on(f.one<btn_card_equip>());
  EXPECT_EQ(f.s().card_slot_1, 5);
}

TEST(card_screen, buying_one_card_opens_it_ten_frames_later_and_saves_it) {
  card_screen f;
  f.s().gems = 22;
  f.enter("rm_menu_cards");
  EXPECT_EQ(f.tg->instances.count<btn_card_buy_max>(), 0);  // two affordable: no bulk offer
  f.tap_on(f.one<btn_card_buy>());
  f.run(1);
  ASSERT_EQ(f.room(), "rm_open_card");
  EXPECT_EQ(f.s().gems, 12);
  EXPECT_EQ(f.s().card_cost, 12);
  auto& opening = f.one<card_open>();
  const card_info* card = find_card(opening.my_id);
  ASSERT_NE(card, nullptr);
  // Payment and card are saved together, before the card is turned over.
  EXPECT_EQ(f.saved("gems"), 12);
  const char* const copies_keys[] = {"card_inheritance", "card_heartpiece", "card_mineshaft",  "card_orb",
                                     "card_critgold",    "card_rage",       "card_supplydrop", "card_axes",
                                     "card_evilcreed",   "card_mastery"};
  EXPECT_EQ(f.saved(copies_keys[static_cast<int>(card->id) - 2]), 1);
  EXPECT_EQ(f.s().*card->copies, 1);
  EXPECT_EQ(opening.opened, 0);
  EXPECT_FALSE(f.one<btn_card_done>().lit());
  EXPECT_FALSE(f.one<btn_card_buy>().lit());  // waits for the reveal too
  f.tap_on(f.one<btn_card_done>());
  EXPECT_EQ(f.room(), "rm_open_card");
  f.run(10);
  EXPECT_EQ(opening.opened, 1);
  EXPECT_EQ(f.s().*card->copies, 1);  // counted once
  EXPECT_EQ(f.tg->instances.count<show_open_card>(), 1);
  EXPECT_TRUE(f.one<btn_card_buy>().lit());  // 12 gems, price 12: one more in a row
  f.tap_on(f.one<btn_card_buy>());
  f.run(1);
  EXPECT_EQ(f.s().gems, 0);
  EXPECT_EQ(f.s().card_cost, 14);
  f.run(12);
  f.tap_on(f.one<btn_card_done>());
  f.run(1);
  EXPECT_EQ(f.room(), "rm_menu_cards");
  double copies = 0;
  for (const auto& c : card_table()) copies += f.s().*c.copies;
  EXPECT_EQ(copies, 2);
}

TEST(card_screen, the_bulk_button_buys_all_affordable_cards_at_the_first_price) {
  card_screen f;
  f.s().gems = 35;
  f.enter("rm_menu_cards");
  auto& bulk = f.one<btn_card_buy_max>();
  EXPECT_EQ(bulk.label(), "Buy x3");
  f.tap_on(bulk);
  f.run(1);
  ASSERT_EQ(f.room(), "rm_open_card_max");
  EXPECT_EQ(f.s().gems, 5);
  EXPECT_EQ(f.s().card_cost, 16);
  EXPECT_EQ(f.one<card_open_max>().total, 3);
  EXPECT_EQ(f.saved("gems"), 5);
  EXPECT_EQ(f.saved("card_cost"), 16);
  f.tap_on(f.one<btn_card_done_max>());
  f.run(1);
  EXPECT_EQ(f.room(), "rm_menu_cards");
  EXPECT_EQ(f.tg->instances.count<btn_card_buy_max>(), 0);  // 5 gems buy none
}

TEST(card_screen, a_price_above_500_comes_back_to_500_on_entry) {
  card_screen f;
  f.s().card_cost = 740;
  f.enter("rm_menu_cards");
  EXPECT_EQ(f.s().card_cost, 500);
  EXPECT_EQ(f.saved("card_cost"), 500);
}

TEST(card_screen, holding_upgrade_repeats_keeps_the_selection_and_saves_every_frame) {
  card_screen f;
  f.s().card_rage = 40, f.s().gems = 1000;
  f.enter("rm_menu_cards");
  auto& up = f.one<btn_card_upgrade>();
  EXPECT_EQ(up.upgradeCost, 5);
  EXPECT_FALSE(up.lit());
  f.pick(7);
  EXPECT_TRUE(up.lit());
  // held for 20 frames: upgrades on held frames 1, 10 and 20
  f.press(up.x, up.y);
  EXPECT_EQ(f.s().card_lvl_rage, 2);
  EXPECT_EQ(up.keepSelected, 4);  // set to 5 by the press, one frame already run down
  for (int i = 0; i < 19; ++i) f.frame_with(input_event::type::move, up.x, up.y);
  EXPECT_EQ(f.s().card_lvl_rage, 4);
  EXPECT_EQ(f.s().card_rage, 40 - 9);
  EXPECT_EQ(f.s().gems, 1000 - 5 - 10 - 15);
  EXPECT_EQ(f.selected(), 7);  // the press would have cleared it, had it not just upgraded
  EXPECT_EQ(f.saved("card_lvl_rage"), 4);
  f.release(up.x, up.y);
  EXPECT_EQ(up.hold_count, 0);
  f.run(1);
  EXPECT_EQ(up.upgradeCost, 20);
  EXPECT_EQ(f.played("sfx_upgrade"), 3);
}

TEST(card_screen, upgrade_needs_four_copies) {
  card_screen f;
  f.s().card_lvl_heartpiece = 1, f.s().card_heartpiece = 3, f.s().gems = 1000;
  f.enter("rm_menu_cards");
  f.pick(3);
  auto& up = f.one<btn_card_upgrade>();
  EXPECT_FALSE(up.lit());
  f.tap_on(up);
  EXPECT_EQ(f.s().card_lvl_heartpiece, 1);
  EXPECT_EQ(f.s().gems, 1000);
}

}  // namespace
}  // namespace tamsovar

// The card rules on the record alone: the draw odds, the price, bulk buying, upgrading, the
// slots and the face texts.
#include <gtest/gtest.h>

#include <map>

#include "state/card_book.h"
#include "ui/card_face.h"
#include "platform/random.h"

namespace tamsovar {
namespace {

TEST(card_book, draw_odds_over_a_seeded_sample) {
  random_source rng(7);
  std::map<int, int> seen;
  const int draws = 200000;
  for (int i = 0; i < draws; ++i) ++seen[static_cast<int>(draw_card_kind(rng))];
  ASSERT_EQ(seen.size(), 10u);
  EXPECT_EQ(seen.begin()->first, 2);
  EXPECT_EQ(seen.rbegin()->first, 11);
  // Supply Boost and Evil Creed are drawn again half the time; Mastery's slice is 0.99 of
  // the others'.
  const std::map<int, double> expected{{2, 11.04}, {3, 11.04}, {4, 11.04}, {5, 11.04}, {6, 11.04},
                                       {7, 11.04}, {8, 6.03},  {9, 11.04}, {10, 5.78}, {11, 10.93}};
  for (auto [id, pct] : expected) {
    SCOPED_TRACE(id);
    EXPECT_NEAR(100.0 * seen[id] / draws, pct, 0.3);
  }
}

TEST(card_book, one_card_at_a_time_costs_two_more_each_up_to_500) {
  store_record s;
  s.gems = 10 + 12 + 14;
  for (double price : {10, 12, 14}) {
    EXPECT_EQ(s.card_cost, price);
    EXPECT_TRUE(buy_one_card(s));
  }
  EXPECT_EQ(s.gems, 0);
  EXPECT_EQ(s.card_cost, 16);
  EXPECT_FALSE(buy_one_card(s));  // short of gems: nothing taken
  EXPECT_EQ(s.card_cost, 16);

  s.card_cost = 498, s.gems = 2000;
  EXPECT_TRUE(buy_one_card(s));
  EXPECT_EQ(s.card_cost, 500);
  EXPECT_TRUE(buy_one_card(s));
  EXPECT_EQ(s.card_cost, 500);
  EXPECT_EQ(s.gems, 2000 - 498 - 500);
}

TEST(card_book, bulk_buys_every_affordable_card_at_the_first_price) {
  struct row {
    double gems, cost, count, gems_after, cost_after;
  };
  const row rows[] = {
      {35, 10, 3, 5, 16},                 // three for 30, the price now 16
      {29, 10, 2, 29, 10},                // below the bulk minimum: the screen offers none
      {2500, 496, 5, 20, 500},            // the price rises past 500 and is capped after
      {1e9, 10, 100000, 1e9 - 1e6, 500},  // never more than 100000 at once
      {100, 0, 0, 100, 0},                // a damaged price of 0 offers no bulk
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.gems);
    store_record s;
    s.gems = r.gems, s.card_cost = r.cost;
    EXPECT_EQ(bulk_card_count(s), r.count);
    if (r.count < bulk_card_minimum) continue;
    random_source rng(3);
    const auto got = buy_bulk_cards(s, rng);
    double total = 0, copies = 0;
    for (double n : got) total += n;
    for (const auto& c : card_table()) copies += s.*c.copies;
    EXPECT_EQ(total, r.count);
    EXPECT_EQ(copies, r.count);
    EXPECT_EQ(s.gems, r.gems_after);
    EXPECT_EQ(s.card_cost, r.cost_after);
  }
}

TEST(card_book, four_copies_and_five_gems_a_level_make_the_next_level) {
  store_record s;
  s.card_orb = 4, s.gems = 5;
  EXPECT_EQ(card_upgrade_cost(s, 5), 5);
  EXPECT_TRUE(upgrade_card(s, 5));
  EXPECT_EQ(s.card_lvl_orb, 2);
  EXPECT_EQ(s.card_orb, 1);
  EXPECT_EQ(s.gems, 0);
  EXPECT_EQ(card_upgrade_cost(s, 5), 10);

  struct row {
    double copies, gems;
    bool ok;
  };
  for (const row r : {row{3, 1000, false}, row{4, 9, false}, row{4, 10, true}, row{9, 10, true}}) {
    store_record t;
    t.card_lvl_axes = 2, t.card_axes = r.copies, t.gems = r.gems;
    EXPECT_EQ(upgrade_card(t, 9), r.ok) << r.copies << " copies, " << r.gems << " gems";
    EXPECT_EQ(t.card_axes, r.ok ? r.copies - 3 : r.copies);
    EXPECT_EQ(t.gems, r.ok ? r.gems - 10 : r.gems);
  }
}

TEST(card_book, equipping_fills_the_first_usable_slot_and_unlocks_cost_gems) {
  store_record s;
  s.gems = 350;
  EXPECT_EQ(equip_card(s, 5), 0);
  EXPECT_TRUE(card_equipped(s, 5));
  EXPECT_FALSE(can_equip_card(s, 5));  // already in a slot
  EXPECT_TRUE(can_equip_card(s, 9));   // the button looks ready: three slot fields are empty ...
  EXPECT_EQ(equip_card(s, 9), -1);     // ... but all of them are locked
  EXPECT_FALSE(unlock_slot(s, 0));     // slot 1 is always open
  EXPECT_TRUE(unlock_slot(s, 3));
  EXPECT_EQ(s.gems, 50);            // slot 4 for 300
  EXPECT_FALSE(unlock_slot(s, 1));  // 100 for slot 2, and 50 is not enough
  s.gems = 100;
  EXPECT_TRUE(unlock_slot(s, 1));
  EXPECT_FALSE(unlock_slot(s, 1));  // once
  EXPECT_EQ(s.gems, 0);
  EXPECT_EQ(equip_card(s, 9), 1);  // slot 2 (slot 3 is still locked, slot 4 open later)
  EXPECT_EQ(equip_card(s, 2), 3);  // slot 4
  s.card_slot_3 = 11;              // a full set
  EXPECT_FALSE(can_equip_card(s, 3));
  s.card_slot_2 = 0;  // unequipped, the card can come back
  EXPECT_EQ(equip_card(s, 9), 1);
  EXPECT_EQ(slot_unlock_price(1), 100);
  EXPECT_EQ(slot_unlock_price(2), 200);
  EXPECT_EQ(slot_unlock_price(3), 300);
}

TEST(card_book, faces_describe_the_level_they_show) {
  struct row {
    double id, level;
    const char* text;
  };
  const row rows[] = {
      {2, 1, "Start with 30 gold, and gain 5 each stage."},
      {3, 30, "Increases Max Health by x3. Regen +0.30."},
      {4, 2, "Every 3 stages dig up 3 Gems."},
      {5, 1, "Orb that circles Knight dealing 5 damage."},
      {6, 2, "Earn 7 Gold for each Critical Hit."},
      {7, 1, "Unleash special attack dealing 5 damage."},
      {8, 1, "Loot Chests contain x2 extra Gems & Gold."},
      {9, 1, "Throw deadly Axe  that deals 5 damage."},
      {10, 15, "+15 * stage Gems per stage, +2 Enemy Level per stage"},
      {11, 1, "Gain +10 xp at start of each stage."},
  };
  for (const auto& r : rows) EXPECT_EQ(card_description(r.id, r.level), r.text);
  EXPECT_STREQ(find_card(8)->name, "Supply Boost");
  EXPECT_STREQ(find_card(8)->bulk_name, "Supply Drop x");
  EXPECT_TRUE(find_card(8)->rare && find_card(10)->rare && !find_card(9)->rare);
  EXPECT_EQ(find_card(0), nullptr);
}

}  // namespace
}  // namespace tamsovar

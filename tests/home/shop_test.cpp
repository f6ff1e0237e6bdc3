/*
 * Checks the item shop: single purchases, held buttons, the shopaholic challenge that counts
 * purchases, and the mystery box paid for by watching an advertisement. The box is only placed if
 * an advertisement is ready as the room is entered, and it draws its prize a few frames later, so
 * the tests set the advertisement first and then enter the room and wait. Items are sold from a
 * table whose rows point to the stock field they raise.
 */
#include "home/shop.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ui/effect_upgrade.h"
#include "menu_fixture.h"
#include "platform/numbers.h"
#include "ui/popups.h"

namespace tamsovar {
namespace {

using testing::on_menu;
using B = btn_shop_item;

TEST(item_shop, each_item_sells_at_its_price_for_the_full_price_or_nothing) {
  struct row {
    const kind_info* kind;
    double store_record::*stock;
    double price;
  };
  const row rows[] = {
      {&B::btn_shop_potion, &store_record::have_potion, 20},
      {&B::btn_shop_megapotion, &store_record::have_mega_potion, 90},
      {&B::btn_shop_focuspill, &store_record::have_focuspill, 30},
      {&B::btn_shop_vampirefang, &store_record::have_vampirefang, 30},
      {&B::btn_shop_clover, &store_record::have_clover, 30},
      {&B::btn_shop_chicken, &store_record::have_chicken, 40},
      {&B::btn_shop_monsterlure, &store_record::have_lure, 50},
      {&B::btn_shop_lampoil, &store_record::have_lampoil, 25},
      {&B::btn_shop_healingsalve, &store_record::have_salve, 30},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.kind->name);
    on_menu f("rm_menu_itemshop", r.price - 1);
    auto& b = f.of<btn_shop_item>(*r.kind);
    // The stock is read first because a fresh record may already hold some; potions, for example,
    // start at 5.
    const double stock = f.s().*r.stock;
    EXPECT_EQ(b.myCost, r.price);
    EXPECT_EQ(b.image_index, 0);  // grey: one gem short
    f.tap_on(b);
    EXPECT_EQ(f.s().gems, r.price - 1);
    EXPECT_EQ(f.s().*r.stock, stock);
    f.s().gems = r.price;
    // The gems were changed directly in the record, so the button needs a frame to notice and drop
    // its grey face.
    f.run(1);
    EXPECT_EQ(b.image_index, f.s().color_scheme);
    f.tap_on(b);
    EXPECT_EQ(f.s().gems, 0);
    EXPECT_EQ(f.s().*r.stock, stock + 1);
    EXPECT_EQ(f.tg->instances.count<effect_upgrade>(), 1u);
  }
}

TEST(item_shop, a_held_button_buys_on_the_first_frame_every_tenth_then_every_frame_past_120_until_gems_run_short) {
  on_menu f("rm_menu_itemshop", 1000);
  f.s().challenge_b = shopaholic_id;  // active at level 1: target 10
  auto& potion = f.of<btn_shop_item>(B::btn_shop_potion);
  struct step {
    int frames;  // held so far
    double bought;
  };
  // The finger is pressed by hand and never lifted, unlike in hold(), so the stock can be checked
  // at several moments of one press.
  f.tg->frame({on_menu::finger(input_event::type::down, potion.x, potion.y)});
  int held = 1;
  // By frame 120 the hold has bought 1 + 12 = 13. From then on each frame buys, so frame 157
  // reaches 13 + 37 = 50, which is all that 1000 gems pay for at 20 each. Frame 200 must show no
  // more.
  for (const step s : {step{1, 1}, step{9, 1}, step{10, 2}, step{120, 13}, step{121, 14}, step{130, 23},
                       step{157, 50}, step{200, 50}}) {
    for (; held < s.frames; ++held) f.tg->frame();
    EXPECT_EQ(f.s().have_potion, 5 + s.bought) << "after " << s.frames << " frames";
  }
  EXPECT_EQ(f.s().gems, 0);
  EXPECT_EQ(f.s().goal_shopaholic, 10);  // counted up to its target and no further
}

TEST(item_shop, shopaholic_counts_only_while_active_and_short_of_its_target) {
  struct row {
    double a, b, c, level, progress, after_three;
  };
  // The target is 5 plus 5 per level, so 10 at level 1 and 15 at level 2. In the first row three
  // purchases take the count from 9 to 10 and no further.
  const row rows[] = {
      {6, 2, 5, 1, 9, 10},  // active in the first slot, stops at 5 + 5
      {0, 2, 6, 2, 3, 6},   // third slot, target 15
      {0, 2, 5, 1, 0, 0},   // not among the three: no count
      {0, 2, 5, 1, 4, 4},
  };
  for (const row& r : rows) {
    store_record s;
    s.challenge_a = r.a, s.challenge_b = r.b, s.challenge_c = r.c;
    s.lvl_shopaholic = r.level;
    s.goal_shopaholic = r.progress;
    // Enough for any three items, the dearest being 90, so only the challenge rule decides the
    // count.
    s.gems = 1000;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(buy_shop_item(s, shop_items()[i]));
    EXPECT_EQ(s.goal_shopaholic, r.after_three);
  }
}

TEST(item_shop, no_mystery_box_when_no_advertisement_is_ready_as_the_shop_opens) {
  on_menu f("rm_menu_itemshop", 100);
  EXPECT_FALSE(f.tg->instances.exists<btn_shop_mystery>());
  f.tg.platform.ads.loaded = true;  // one finishes loading while the screen is open
  f.run(10);
  EXPECT_FALSE(f.tg->instances.exists<btn_shop_mystery>());
  EXPECT_EQ(f.tg->instances.count<btn_shop_item>(), 9u);
}

TEST(item_shop, the_mystery_box_pays_its_hidden_prize_for_an_advertisement_and_saves) {
  on_menu f("rm_menu_itemshop", 0, 7);
  f.tg.platform.ads.loaded = true;
  // The room is entered again because the first entry, in the constructor, came before the
  // advertisement was ready and so placed no box.
  f.enter("rm_menu_itemshop");
  f.s().challenge_c = shopaholic_id;
  auto& box = f.one<btn_shop_mystery>();
  EXPECT_EQ(box.image_index, f.s().color_scheme);  // no price: never grey
  // The prize is drawn three frames in, so the two frames of enter are not enough.
  f.run(2);
  const shop_item* prize = shop_item_named(box.reward_item_name);
  ASSERT_NE(prize, nullptr);
  // Count, stock and banner are copied before the tap, because a successful tap removes the box
  // that holds the prize.
  const double count = box.reward_items, stock = f.s().*prize->stock, loads = f.tg.platform.ads.load_requests;
  const std::string banner = box.reward_item_name + " x" + number_text(count);
  f.tap_on(box);
  EXPECT_EQ(f.tg.platform.ads.shows, 1);
  EXPECT_EQ(f.s().ads_watched, 1);
  EXPECT_EQ(f.s().*prize->stock, stock + count);
  const std::map<std::string, std::string> keys = {
      {"Potion", "have_potion"},        {"Mega Potion", "have_mega_potion"},
      {"Focus Pill", "have_focuspill"}, {"Vampire Fang", "have_vampirefang"},
      {"Lucky Clover", "have_clover"},  {"Chicken", "have_chicken"},
      {"Monster Lure", "have_lure"}};
  EXPECT_EQ(f.saved(keys.at(prize->name)), stock + count);  // saved at once
  // The box counts toward the challenge although no gems were spent.
  EXPECT_EQ(f.s().goal_shopaholic, 1);
  EXPECT_EQ(f.tg.platform.ads.load_requests, loads + 1);
  EXPECT_FALSE(f.tg->instances.exists<btn_shop_mystery>());
  ASSERT_TRUE(f.tg->instances.exists<show_reward>());
  EXPECT_EQ(f.one<show_reward>().label(), banner);

  // an advertisement gone by the time of the tap: the tap does nothing
  f.enter("rm_menu_itemshop");
  // Waits until the prize is drawn, so that the missing advertisement is the only reason left for
  // the tap to fail.
  f.run(3);
  f.tg.platform.ads.loaded = false;
  f.tap_on(f.one<btn_shop_mystery>());
  EXPECT_EQ(f.tg.platform.ads.shows, 1);
  EXPECT_TRUE(f.tg->instances.exists<btn_shop_mystery>());
}

TEST(item_shop, mystery_prizes_are_the_seven_items_in_their_counts) {
  on_menu f("rm_menu_itemshop");
  f.tg.platform.ads.loaded = true;
  std::set<std::string> names;
  std::set<double> potions, others;
  // Many draws, so that each item and each count turns up; 400 boxes leave very little chance of
  // missing one.
  for (int i = 0; i < 400; ++i) {
    auto* box = f.g().create<btn_shop_mystery>(0, 0);
    // Calls the timer that draws the prize directly, instead of running frames for each box.
    box->on_timer(0);
    names.insert(box->reward_item_name);
    if (box->reward_item_name == "Potion") potions.insert(box->reward_items);
    else if (box->reward_item_name == "Mega Potion")
      EXPECT_EQ(box->reward_items, 1);
    else
      others.insert(box->reward_items);
    box->remove();
  }
  // Seven of the nine items on sale: Healing Salve and the lamp oil are never prizes.
  EXPECT_EQ(names, (std::set<std::string>{"Potion", "Mega Potion", "Focus Pill", "Vampire Fang", "Lucky Clover",
                                          "Chicken", "Monster Lure"}));
  EXPECT_EQ(potions, (std::set<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(others, (std::set<double>{1, 2, 3}));
}

TEST(item_shop, a_tap_before_the_prize_is_drawn_shows_no_advertisement) {
  on_menu f("rm_menu_itemshop");
  f.tg.platform.ads.loaded = true;
  // room_goto is used instead of enter, which would run two frames before the tap.
  f.tg->room_goto("rm_menu_itemshop");  // built at once: the prize comes three frames in
  f.tap_on(f.one<btn_shop_mystery>());
  EXPECT_EQ(f.tg.platform.ads.shows, 0);
  // The box stays after the refused tap, so it can still be used once its prize is drawn.
  EXPECT_TRUE(f.tg->instances.exists<btn_shop_mystery>());
}

}  // namespace
}  // namespace tamsovar

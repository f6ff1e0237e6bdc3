// The home Guardians screen: unlocking and levelling with guardian keys.
#include <gtest/gtest.h>

#include "home/guardians_screen.h"
#include "home/home_buttons.h"
#include "home_fixture.h"
#include "progression/guardians.h"

namespace tamsovar::testing {
namespace {

// Opens the Guardians screen on construction, so levels that should already be there on opening
// must be set on a plain started_game before entering.
struct guardians_menu : started_game {
  guardians_menu() { enter("rm_menu_guardians"); }
  // Goes from the guardian's kind to its table entry, then to the kind of its menu button, and
  // takes the first such instance. It needs a kind from the guardian table and the screen open, as
  // the results are dereferenced directly.
  guardian_menu_button& button(const kind_info& guardian) {
    return *static_cast<guardian_menu_button*>(g().instances.first(guardian_menu_kind(*guardian_of(guardian))));
  }
  void hold(const instance& i, int frames) {
    input_event e;
    e.x = i.x, e.y = i.y;
    // The event keeps its default kind, which serves as the press. The button is then down for the
    // given number of frames, and the release follows in a frame of its own.
    g().frame({e});
    run(frames - 1);
    e.kind = input_event::type::up;
    g().frame({e});
  }
};

TEST(guardians_menu, the_screen_holds_its_caption_and_one_button_per_guardian) {
  guardians_menu m;
  EXPECT_EQ(m.one<show_menu_guardians>().heading, "Guardians");
  EXPECT_TRUE(m.g().instances.exists<btn_home_menu>());
  for (const guardian_info& gi : guardian_table()) {
    guardian_menu_button& b = m.button(*gi.kind);
    EXPECT_EQ(b.label(), std::string("Unlock ") + gi.name);
    EXPECT_EQ(b.price, gi.unlock_price);
  }
  // the home screen's Guardians button leads here
  m.enter("rm_menu_home");
  m.tap_on(*m.g().instances.first(nav_button::btn_guardians_menu));
  m.run(1);
  EXPECT_EQ(m.room(), "rm_menu_guardians");
}

TEST(guardians_menu, unlock_at_the_table_price_then_two_per_level_plus_three) {
  struct row {
    const kind_info* kind;
    double prices[4];  // unlock, then from levels 1, 2, 3
  };
  const row cases[] = {{&default_guardian::guardian_bahamut, {13, 5, 7, 9}},
                       {&default_guardian::guardian_shiva, {3, 5, 7, 9}},
                       {&default_guardian::guardian_djinn, {11, 5, 7, 9}}};
  for (const row& c : cases) {
    guardians_menu m;
    guardian_menu_button& b = m.button(*c.kind);
    const guardian_info& gi = *b.info;
    double keys = 0;
    for (double p : c.prices) keys += p;
    // For the first row the prices add up to 34, so the player gets 33 keys. The first three
    // purchases take 25 and leave 8, one short of the 9 asked for level 4.
    m.s().have_skullkeys = keys - 1;  // one short of the last level
    for (int lv = 0; lv < 4; ++lv) {
      EXPECT_EQ(b.price, c.prices[lv]) << gi.name << " " << lv;
      EXPECT_EQ(b.lit(), lv < 3);
      // The fourth tap lands on an unlit button and must change neither level nor keys.
      m.tap_on(b);
    }
    EXPECT_EQ(m.s().*gi.level, 3) << gi.name;
    EXPECT_EQ(m.s().have_skullkeys, c.prices[3] - 1);  // the short purchase took nothing
    EXPECT_EQ(b.label(), std::string("Level Up ") + gi.name);
  }
}

TEST(guardians_menu, holding_buys_on_the_first_frame_and_every_tenth) {
  guardians_menu m;
  m.s().have_skullkeys = 1000;
  guardian_menu_button& b = m.button(default_guardian::guardian_shiva);
  m.hold(b, 30);  // frames 1, 10, 20, 30
  EXPECT_EQ(m.s().guardian_shiva_lvl, 4);
  EXPECT_EQ(m.s().have_skullkeys, 1000 - (3 + 5 + 7 + 9));
  // Two per level plus three, at level 4.
  EXPECT_EQ(b.price, 11);
}

TEST(guardians_menu, prices_follow_the_levels_the_screen_opens_with) {
  started_game m;
  // Set before the room is entered, so the price must be worked out from the stored level on
  // opening: 2 * 6 + 3 = 15.
  m.s().guardian_titan_lvl = 6;
  m.enter("rm_menu_guardians");
  auto* b = static_cast<guardian_menu_button*>(
      m.g().instances.first(guardian_menu_kind(*guardian_of(default_guardian::guardian_titan))));
  EXPECT_EQ(b->price, 15);
  // Level 0 gives the unlock price whatever level the record holds.
  EXPECT_EQ(guardian_price(*b->info, 0), 9);
}

}  // namespace
}  // namespace tamsovar::testing

// The text-input dialog and the advertising stand-in, as the game sees them.
#include <gtest/gtest.h>

#include "platform/house_ads.h"
#include "test_support.h"

namespace tamsovar {
namespace {

// Records what reaches an instance. Its mask covers the whole 480 by 800 picture, so a press it
// does not count was held back on the way and did not just miss it.
class listener : public instance {
  TAMSOVAR_KIND(listener, instance)
 public:
  listener() { set_mask(0, 0, 480, 800); }
  std::vector<async_event> got;
  int presses = 0;
  void on_async(const async_event& e) override { got.push_back(e); }
  void on_press() override { ++presses; }
};

struct services : ::testing::Test {
  testing::test_game tg;
  listener* l = nullptr;
  // The room's builder is empty, so the listener is added once the room is running, new for each
  // test.
  void SetUp() override {
    tg->add_room("rm", [](game&) {});
    tg->start("rm");
    l = tg->create<listener>(0, 0);
  }
  // Puts one event into a frame of its own and runs that frame. The default point (10, 10) lies
  // inside the listener's mask.
  void send(input_event::type t, std::string text = {}, bool ok = false, double x = 10, double y = 10) {
    input_event e;
    e.kind = t;
    e.text = std::move(text);
    e.ok = ok;
    e.x = x, e.y = y;
    tg->frame({e});
  }
};

TEST_F(services, text_reply_carries_the_request_id_and_blocks_taps_meanwhile) {
  const int first = tg->text_input.request("Enter bonus code.", "");
  const int second = tg->text_input.request("Enter bonus code.", "");
  // The cancellation arrives as an event, so a frame has to run before it can be seen.
  tg.run(1);
  ASSERT_EQ(l->got.size(), 1u);  // the first request was cancelled by the second
  EXPECT_EQ(l->got[0].id, first);
  EXPECT_FALSE(l->got[0].ok);
  send(input_event::type::down);
  EXPECT_EQ(l->presses, 0);  // the dialog covers the game
  send(input_event::type::text_reply, "mossel", true);
  ASSERT_EQ(l->got.size(), 2u);
  EXPECT_EQ(l->got[1].kind, async_event::type::text_reply);
  EXPECT_EQ(l->got[1].id, second);
  EXPECT_TRUE(l->got[1].ok);
  EXPECT_EQ(l->got[1].text, "mossel");
  // Ends the press the dialog swallowed, so that the next down is a fresh one. A count of 1 then
  // shows the old press is not made up for later.
  send(input_event::type::up);
  send(input_event::type::down);
  EXPECT_EQ(l->presses, 1);
  // typed text, backspace and Return answer from the keyboard too
  tg->text_input.request("Enter bonus code.", "");
  send(input_event::type::text_typed, "kelpx");
  input_event bs{input_event::type::key_down, 0, 0, "Backspace", false, {}};
  input_event ret{input_event::type::key_down, 0, 0, "Return", false, {}};
  // Both keys share a frame and must be handled in list order: Backspace takes the x off kelpx
  // before Return sends the text.
  tg->frame({bs, ret});
  tg.run(1);
  EXPECT_EQ(l->got.back().text, "kelp");
}

// The headless sound plays a clip for its length (half a second when it has none), a loop for
// ever; playing a clip again starts it over, and stopping ends it.
TEST(headless_audio, a_clip_plays_its_length_a_loop_for_ever_until_stopped) {
  headless_audio a;
  const auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) a.advance(1.0 / 60);
  };
  a.play("sfx_a", false);
  a.play("bgm", true);
  a.play("sfx_b", false);
  frames(20);
  EXPECT_TRUE(a.is_playing("sfx_a"));
  a.play("sfx_a", false);  // over again
  frames(20);
  EXPECT_TRUE(a.is_playing("sfx_a"));
  EXPECT_FALSE(a.is_playing("sfx_b"));
  frames(20);
  EXPECT_FALSE(a.is_playing("sfx_a"));
  frames(10000);
  EXPECT_TRUE(a.is_playing("bgm"));
  a.play("sfx_b", false);
  a.stop("bgm");
  EXPECT_FALSE(a.is_playing("bgm"));
  EXPECT_TRUE(a.is_playing("sfx_b"));
  a.stop_all();
  EXPECT_FALSE(a.is_playing("sfx_b"));
  EXPECT_EQ(a.count("sfx_a"), 2);
}

TEST(house_ads, modes) {
  house_ads none(ads_mode::none), instant(ads_mode::instant), house(ads_mode::house);
  std::vector<std::string> calls;
  for (auto* a : {&none, &instant, &house}) a->load_interstitial();
  // One poll short of the load time the card must not be ready yet; the next poll completes it.
  for (int i = 0; i < house_ads::house_load_frames - 1; ++i) house.poll(calls);
  EXPECT_FALSE(house.interstitial_loaded());
  house.poll(calls);
  EXPECT_TRUE(house.interstitial_loaded());
  EXPECT_FALSE(none.interstitial_loaded());
  EXPECT_TRUE(instant.interstitial_loaded());
  instant.show_interstitial();
  EXPECT_FALSE(instant.covering());
  house.show_interstitial();
  EXPECT_TRUE(house.covering());
  // Showing uses up the loaded card, so the next one needs a new load.
  EXPECT_FALSE(house.interstitial_loaded());
  house.press(0, 0);  // too soon: the card stays a moment
  EXPECT_TRUE(house.covering());
  for (int i = 0; i < house_ads::house_min_frames; ++i) house.poll(calls);
  house.press(0, 0);
  EXPECT_FALSE(house.covering());
  none.consent_request_info(3);
  house.consent_request_info(3);
  // Drops whatever the earlier polls left, so calls holds just the two consent answers, in the
  // order the two are polled.
  calls.clear();
  none.poll(calls);
  house.poll(calls);
  EXPECT_EQ(calls, (std::vector<std::string>{"consent_info_update_failed", "consent_info_updated"}));
}

// Fills the screen like the listener, so a tap let through the card would be counted.
class ticker : public instance {
  TAMSOVAR_KIND(ticker, instance)
 public:
  ticker() { set_mask(0, 0, 480, 800); }
  int steps = 0, timers = 0, presses = 0;
  void on_step() override { ++steps; }
  void on_timer(int) override { ++timers; }
  void on_press() override { ++presses; }
};

// While the house card covers the screen the world stands still, as a phone's game does
// under an advertisement: no steps, no timers, and the closing tap reaches nobody.
TEST(house_ads, the_world_stands_still_while_the_card_covers_it) {
  // audio, ads and links are declared before the game that is given their addresses, so they are
  // destroyed after it.
  testing::temp_dir dir;
  headless_audio audio;
  recording_links links;
  house_ads ads(ads_mode::house);
  game g(testing::shared_assets(), {&audio, &ads, &links}, dir.path);
  g.screen.enabled = false;
  g.add_room("rm_test", [](game& gm) { gm.create<ticker>(0, 0); });
  g.start("rm_test");
  g.frame();
  auto* t = g.instances.first<ticker>();
  ASSERT_NE(t, nullptr);
  ads.load_interstitial();
  // The game's frames do the polling here, so this many of them finish the load.
  for (int i = 0; i < house_ads::house_load_frames; ++i) g.frame();
  ads.show_interstitial();
  t->alarm[0] = 10;
  // Counted once the card is up, so a single step behind it would show.
  const int steps = t->steps;
  for (int i = 0; i < 100; ++i) g.frame();
  EXPECT_EQ(t->steps, steps);
  EXPECT_EQ(t->timers, 0);  // its 10 frames ran out behind the card
  // up starts as a copy of down, so both halves of the tap are at the middle of the picture.
  input_event down{input_event::type::down, 240, 400, "", false, {}}, up = down;
  up.kind = input_event::type::up;
  g.frame({down});
  g.frame({up});
  EXPECT_FALSE(ads.covering());
  EXPECT_EQ(t->presses, 0);
  // With the card gone, the count must rise again from where it stopped.
  for (int i = 0; i < 20; ++i) g.frame();
  EXPECT_GT(t->steps, steps);
}

}  // namespace
}  // namespace tamsovar

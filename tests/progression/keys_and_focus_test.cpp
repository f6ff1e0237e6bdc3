// The keyboard's way through a battle (Escape and P open and close the pause menu, and leave
// the screens that wait for a choice alone), the back key on the house advertisement, and what
// happens when the player leaves the game and comes back.
#include <gtest/gtest.h>

#include <sstream>

#include "battlefield/events.h"
#include "platform/house_ads.h"
#include "platform/numbers.h"
#include "progression/levelup.h"
#include "progression/pause.h"
#include "progression/pause_menu.h"
#include "run/battle_fixture.h"
#include "state/save_file.h"
#include "test_support.h"

namespace tamsovar {
namespace {

using testing::battle;

input_event key(std::string_view name) {
  input_event e;
  e.kind = input_event::type::key_down;
  e.key = std::string(name);
  return e;
}

input_event focus(bool back) {
  input_event e;
  e.kind = back ? input_event::type::focus_gained : input_event::type::focus_lost;
  return e;
}

// Presses and lets go of a key, a frame each, then lets a frame pass for removals.
void press(battle& b, std::string_view name) {
  b->frame({key(name)});
  input_event up = key(name);
  up.kind = input_event::type::key_up;
  b->frame({up});
  b->frame();
}

bool menu_up(battle& b) { return b->instances.exists<btn_resume>(); }
// Everything a pause of any kind has put up.
int pause_pieces(battle& b) {
  return b->instances.count<pause_menu_item>() + b->instances.count<def_pause_menu>();
}

TEST(battle_keys, escape_and_p_open_the_pause_menu_and_the_second_press_resumes) {
  for (const char* k : {"Escape", "P"}) {
    SCOPED_TRACE(k);
    battle b;
    b.run(30);
    press(b, k);
    EXPECT_EQ(b.controller().game_paused, 1);
    EXPECT_TRUE(menu_up(b));
    press(b, k);
    EXPECT_EQ(b.controller().game_paused, 0);
    EXPECT_FALSE(menu_up(b));
    EXPECT_EQ(b->instances.count<pause_menu_item>(), 0);
  }
}

TEST(battle_keys, screens_that_wait_for_a_choice_ignore_escape_and_p) {
  struct screen_case {
    const char* name;
    void (*open)(battle&);
    double paused_after;  // the pause flag the screen holds
  };
  const screen_case cases[] = {
      {"level-up offer",
       [](battle& b) {
         b->store.xp = b->store.next_level;
         b.controller().check_lvl_up();
       },
       1},
      {"event dialog",
       [](battle& b) {
         // what the Knight's touch on a landmark opens
         b->create<event_handler>(240, 240)->event_kind = "Iron Forge";
       },
       1},
      {"game over", [](battle& b) { b.controller().set_gameover(); }, 0},
  };
  for (const auto& c : cases) {
    for (const char* k : {"Escape", "P"}) {
      SCOPED_TRACE(std::string(c.name) + ", " + k);
      battle b;
      b.run(30);
      c.open(b);
      b.run(3);
      const int before = pause_pieces(b);
      const bool levelup = b->instances.exists<show_levelup>(), dialog = b->instances.exists<event_handler>();
      press(b, k);
      press(b, k);
      EXPECT_EQ(b.controller().game_paused, c.paused_after);
      EXPECT_FALSE(menu_up(b));
      EXPECT_EQ(b->instances.exists<show_levelup>(), levelup);
      EXPECT_EQ(b->instances.exists<event_handler>(), dialog);
      EXPECT_EQ(pause_pieces(b), before);
    }
  }
}

TEST(focus, leaving_a_running_battle_pauses_it_as_the_button_does_and_quiets_the_game) {
  battle b;
  b->store.sfx_volume = 0;  // the player's own setting survives the round trip
  b->store.bgm_volume = 1;
  b.run(30);
  save_game(*b);
  const std::string saved = testing::slurp(b.dir.path / std::string(save_file_name));
  b->frame({focus(false)});
  b.run(2);
  EXPECT_EQ(b.controller().game_paused, 1);
  EXPECT_TRUE(menu_up(b));
  EXPECT_EQ(b.platform.audio.group_gain(audio_group::music), 0);
  EXPECT_EQ(b.platform.audio.group_gain(audio_group::effects), 0);
  // losing the focus twice (minimised after the focus went) is one departure
  const int pieces = pause_pieces(b);
  b->frame({focus(false)});
  b.run(60);
  EXPECT_EQ(pause_pieces(b), pieces);
  // back: the pause menu waits, the music plays again, the effects stay as the player set them
  b->frame({focus(true)});
  b.run(60);
  EXPECT_EQ(b.controller().game_paused, 1);
  EXPECT_TRUE(menu_up(b));
  EXPECT_EQ(b.platform.audio.group_gain(audio_group::music), 1);
  EXPECT_EQ(b.platform.audio.group_gain(audio_group::effects), 0);
  EXPECT_EQ(testing::slurp(b.dir.path / std::string(save_file_name)), saved);  // nothing was saved
  press(b, "Escape");
  EXPECT_EQ(b.controller().game_paused, 0);
}

TEST(focus, leaving_a_level_up_keeps_the_offer_and_leaving_home_only_quiets_the_game) {
  battle b;
  b.run(30);
  b->store.xp = b->store.next_level;
  b.controller().check_lvl_up();
  b.run(3);
  b->frame({focus(false), focus(true)});
  b.run(2);
  EXPECT_TRUE(b->instances.exists<show_levelup>());
  EXPECT_FALSE(menu_up(b));
  EXPECT_EQ(b.controller().game_paused, 1);

  b->room_goto("rm_menu_home");
  b.run(2);
  b->frame({focus(false)});
  b.run(2);
  EXPECT_EQ(b->room(), "rm_menu_home");
  EXPECT_EQ(b.platform.audio.group_gain(audio_group::music), 0);
}

TEST(menu_keys, escape_cancels_the_text_dialog_first_and_then_leaves_the_screen) {
  battle b;
  b->room_goto("rm_menu_settings");
  b.run(2);
  ASSERT_EQ(b->room(), "rm_menu_settings");
  b->text_input.request("Enter bonus code.", "");  // as the code button asks
  b->frame({key("Escape")});
  EXPECT_FALSE(b->text_input.active());
  b.run(2);
  EXPECT_EQ(b->room(), "rm_menu_settings");  // the key went to the dialog alone
  press(b, "Escape");
  EXPECT_EQ(b->room(), "rm_menu_home");
}

TEST(house_ad, escape_closes_it_only_when_a_tap_would) {
  testing::temp_dir dir;
  headless_platform platform;
  house_ads ads(ads_mode::house);
  platform_services services = platform.services();
  services.ads = &ads;
  game g(testing::shared_assets(), services, dir.path);
  g.add_room("rm_blank", [](game&) {});
  g.start("rm_blank");
  ads.load_interstitial();
  for (int i = 0; i < house_ads::house_load_frames + 1; ++i) g.frame();
  ASSERT_TRUE(ads.interstitial_loaded());
  ads.show_interstitial();
  g.frame();
  ASSERT_TRUE(ads.covering());
  g.frame({key("Escape")});
  EXPECT_TRUE(ads.covering());  // too soon, as a tap is
  for (int i = 0; i < house_ads::house_min_frames; ++i) g.frame();
  g.frame({key("P")});
  EXPECT_TRUE(ads.covering());
  g.frame({key("Escape")});
  EXPECT_FALSE(ads.covering());
}

TEST(input_file, focus_events_read_and_write_back) {
  std::istringstream in("10 focus_lost\n20 focus_gained\n");
  input_script s;
  std::string err;
  ASSERT_TRUE(parse_input_script(in, s, err)) << err;
  ASSERT_EQ(s.by_frame.size(), 2u);
  EXPECT_EQ(s.by_frame[10][0].kind, input_event::type::focus_lost);
  EXPECT_EQ(s.by_frame[20][0].kind, input_event::type::focus_gained);
  std::ostringstream out;
  write_input_event(out, 10, s.by_frame[10][0]);
  write_input_event(out, 20, s.by_frame[20][0]);
  EXPECT_EQ(out.str(), "10 focus_lost\n20 focus_gained\n");
}

}  // namespace
}  // namespace tamsovar

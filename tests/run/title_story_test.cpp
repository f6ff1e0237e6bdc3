#include <gtest/gtest.h>

#include "../home/home_fixture.h"
#include "run/story.h"
#include "run/title.h"

namespace tamsovar {
namespace {

using testing::started_game;

input_event finger(input_event::type k, double x, double y) {
  input_event e;
  e.kind = k;
  e.x = x, e.y = y;
  return e;
}

TEST(title, routes_by_the_saved_story_flag_and_stage) {
  struct row {
    double story_scene, current_stage;
    const char* room;
  };
  const row rows[] = {
      {0, 1, "rm_story_intro"}, {0, 12, "rm_story_intro"},  // the story comes first
      {1, 12, "rm_maingame"},   {1, 2, "rm_maingame"},      // a run in progress
      {1, 1, "rm_menu_home"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.room);
    started_game f;
    f.s().story_scene = r.story_scene;
    f.s().current_stage = r.current_stage;
    save_game(f.g());
    f.s().story_scene = 0, f.s().current_stage = 1;  // what the title finds is the file
    EXPECT_EQ(f.room(), "rm_title");
    f.through_title();
    EXPECT_EQ(f.room(), r.room);
    if (std::string(r.room) == "rm_maingame") {
      EXPECT_EQ(f.s().current_stage, r.current_stage);
    }
  }
}

// How many of the next n frames draw a picture other than the frame before's.
int changed_pictures(game& g, int n) {
  kept_picture kept;
  std::vector<screen_box> boxes;
  g.frame();
  kept.keep(g.screen.batches());
  int changed = 0;
  for (int i = 0; i < n; ++i) {
    g.frame();
    if (kept.compare(g.screen.batches(), boxes) != kept_picture::change::none) ++changed;
    kept.keep(g.screen.batches());
  }
  return changed;
}

TEST(title, the_idle_logo_pulses_but_redraws_only_when_its_edge_crosses_a_pixel) {
  started_game f;
  f.g().screen.enabled = true;
  f.run(60);  // faded in
  const int changed = changed_pictures(f.g(), 600);
  EXPECT_GT(changed, 5);   // it still breathes
  EXPECT_LT(changed, 60);  // a width a pixel smaller takes about 25 frames, not one
}

TEST(title, takes_a_click_whose_press_and_release_share_a_frame) {
  started_game f;
  f.s().story_scene = 1;
  save_game(f.g());
  f.g().frame({finger(input_event::type::down, 240, 400), finger(input_event::type::up, 240, 400)});
  f.run(40);
  EXPECT_EQ(f.room(), "rm_menu_home");
}

TEST(title, reads_the_save_once_however_often_it_is_touched) {
  started_game f;
  f.s().gems = 50;
  save_game(f.g());
  f.s().gems = 0;
  f.tap(240, 400);
  EXPECT_EQ(f.s().gems, 50);
  EXPECT_EQ(f.tg.platform.audio.count("sfx_upgrade"), 1);
  f.s().gems = 7;  // a second read would bring the 50 back
  f.tap(240, 400);
  f.run(5);
  EXPECT_EQ(f.s().gems, 7);
  EXPECT_EQ(f.tg.platform.audio.count("sfx_upgrade"), 1);
}

TEST(title, a_finger_held_from_the_start_counts_at_once_and_sound_settings_follow_the_file) {
  started_game f;
  f.s().sfx_volume = 0;
  f.s().bgm_volume = 0;
  f.s().story_scene = 1;
  save_game(f.g());
  f.s().sfx_volume = f.s().bgm_volume = 1;
  f.run(4);  // the title music has started, at the default gains
  EXPECT_EQ(f.tg.platform.audio.count("bgm_title"), 1);
  EXPECT_EQ(f.tg.platform.audio.group_gain(audio_group::music), 1);
  f.tg->frame({finger(input_event::type::down, 10, 10)});
  EXPECT_GT(f.one<title>().fade, 0);
  EXPECT_EQ(f.tg.platform.audio.group_gain(audio_group::music), 0);
  EXPECT_EQ(f.tg.platform.audio.group_gain(audio_group::effects), 0);
  EXPECT_EQ(f.tg.platform.audio.count("sfx_upgrade"), 0);  // effects are off
  f.run(40);
  EXPECT_EQ(f.room(), "rm_menu_home");
}

TEST(story, seven_taps_tell_it_and_the_fade_saves_and_starts_the_battle) {
  started_game f;
  f.through_title();
  ASSERT_EQ(f.room(), "rm_story_intro");
  auto& st = f.one<story_controller>();
  f.tap(240, 400);  // too early: the first taps wait 15 frames
  f.run(20);
  EXPECT_EQ(st.story_frame, 0);
  for (int page = 1; page <= 7; ++page) {
    f.tap(240, 400);
    f.run(16);
    EXPECT_EQ(st.story_frame, page);
    if (page == 1) {
      EXPECT_EQ(f.tg->instances.count<story_bonesy>(), 4u);
      EXPECT_FALSE(f.tg->instances.exists<story_knight>());
    }
    if (page == 2) {
      EXPECT_TRUE(f.tg->instances.exists<story_knight>());
    }
    if (page < 7) {
      EXPECT_EQ(st.text_frame, story_page_text(page));
    }
  }
  EXPECT_NE(f.saved("story_scene"), 1);  // nothing saved the flag yet
  f.run(45);
  EXPECT_EQ(f.room(), "rm_maingame");
  EXPECT_EQ(f.s().story_scene, 1);
  EXPECT_EQ(f.saved("story_scene"), 1);
  EXPECT_EQ(f.s().current_stage, 1);
}

TEST(story, a_second_tap_before_the_turn_restarts_the_wait_and_turns_one_page) {
  started_game f;
  f.through_title();
  f.run(20);
  auto& st = f.one<story_controller>();
  f.tap(240, 400);
  f.run(8);
  f.tap(240, 400);
  f.run(10);
  EXPECT_EQ(st.story_frame, 0);  // 18 frames after the first tap, 10 after the second
  f.run(10);
  EXPECT_EQ(st.story_frame, 1);
}

TEST(story, walkers_cross_at_two_pixels_a_frame_and_leave_past_the_right_edge) {
  started_game f;
  f.s().game_speed = 3;  // never hurries them
  auto* w = f.tg->create<story_knight>(100, 780);
  f.run(10);
  EXPECT_EQ(w->x, 120);
  w->x = 599;
  f.run(1);
  EXPECT_FALSE(f.tg->instances.exists<story_knight>());  // gone, so w must not be read
}

}  // namespace
}  // namespace tamsovar

/*
 * Plays a started game through its menu screens with taps and counted frames, then checks the
 * room, the record in memory and the saved file. Memory and file are checked apart, because some
 * buttons change the record and leave the writing to a later save. Most tests begin in at_home,
 * which has already passed the title, and go on by tapping an instance and running at least one
 * frame before they read the room. A few call plain functions such as home_destination or
 * statistics_texts on a record, with no screen involved.
 */
#include <gtest/gtest.h>

#include "battlefield/scenery.h"
#include "home/guidebook.h"
#include "home/home_buttons.h"
#include "home/menu_screen.h"
#include "ui/setting_toggles.h"
#include "home_fixture.h"
#include "run/hud.h"
#include "run/tutorial.h"

namespace tamsovar {
namespace {

using testing::started_game;

// At home, with the story seen, as after a few runs.
struct at_home : started_game {
  // The scene is set and saved before the title is tapped, because the title picks its room when
  // tapped. A test built on this therefore starts with a save file already in place.
  at_home() {
    s().story_scene = 1;
    save_game(g());
    through_title();
  }
};

TEST(home, entering_prepares_a_fresh_run_and_saves_it_three_frames_later) {
  started_game f;
  f.s().story_scene = 1;
  f.s().current_stage = 1;
  save_game(f.g());
  f.through_title();
  ASSERT_EQ(f.room(), "rm_menu_home");
  f.s().current_stage = 15;  // as if a run had been left in memory
  // enter runs two frames itself, so the run(1) further down reaches the third frame, the one the
  // test is named for.
  f.enter("rm_menu_home");   // two frames in
  EXPECT_EQ(f.s().current_stage, 1);
  // The challenge panels' first refresh, one frame in, saves the run already reset.
  EXPECT_EQ(f.saved("current_stage"), 1);
  f.run(1);
  EXPECT_EQ(f.saved("current_stage"), 1);
  EXPECT_EQ(f.one<btn_start_run>().label(), "Start Run");
}

TEST(home, every_screen_is_reachable_from_home_and_leads_back) {
  at_home f;
  ASSERT_EQ(f.room(), "rm_menu_home");
  // Labels and rooms are copied out before any tap, since each tap leaves home and the buttons met
  // in this pass do not outlive the room.
  std::vector<std::pair<std::string, std::string>> routes;  // label, room
  f.tg->instances.for_each<nav_button>([&](nav_button& b) { routes.emplace_back(b.label(), std::string(b.target)); });
  EXPECT_EQ(routes.size(), 10u);
  for (const auto& route : routes) {
    const std::string& label = route.first;
    const std::string& room = route.second;
    SCOPED_TRACE(label);
    // The button is looked up again by label on each pass, because home has been left and entered
    // since the last one. If two buttons shared a label, the last one found would be tapped.
    nav_button* b = nullptr;
    f.tg->instances.for_each<nav_button>([&](nav_button& n) {
      if (n.label() == label) b = &n;
    });
    ASSERT_NE(b, nullptr);
    f.tap_on(*b);
    f.run(1);
    EXPECT_EQ(f.room(), room);
    f.tap_on(f.one<btn_home_menu>());
    f.run(1);
    EXPECT_EQ(f.room(), "rm_menu_home");
  }
}

TEST(home, start_run_goes_to_the_battle_or_the_story_after_an_erase) {
  at_home f;
  f.tap_on(f.one<btn_start_run>());
  f.run(1);
  EXPECT_EQ(f.room(), "rm_maingame");
  EXPECT_GE(f.tg.platform.audio.count("sfx_click"), 1);

  at_home e;
  e.enter("rm_menu_settings");
  // Gems, colour scheme, music volume and health bars are moved off the values expected after the
  // erase. The checks on them below therefore see a real reset: music goes from 0 back to 1, for
  // example, not to zero like the gems.
  e.s().gems = 400, e.s().color_scheme = 3, e.s().bgm_volume = 0, e.s().show_healthbars = 1;
  auto& erase = e.one<btn_clear_progress>();
  e.tap_on(erase);  // a single tap does nothing
  // Thirty frames part this tap from the next one, so that the two do not count as a double tap.
  e.run(30);
  EXPECT_EQ(e.s().gems, 400);
  e.tap_on(erase);
  e.tap_on(erase);  // a double tap
  EXPECT_EQ(e.s().gems, 0);
  EXPECT_EQ(e.s().color_scheme, 1);
  EXPECT_EQ(e.s().bgm_volume, 1);
  EXPECT_EQ(e.s().sfx_volume, 1);
  EXPECT_EQ(e.s().show_healthbars, 0);
  EXPECT_EQ(e.s().story_scene, 0);
  EXPECT_EQ(e.saved("story_scene"), 0);
  EXPECT_EQ(e.saved("gems"), 0);
  e.tap_on(e.one<btn_home_menu>());
  e.run(5);
  // The erase put story_scene back to 0, so the same button that led to the battle above now leads
  // to the story.
  e.tap_on(e.one<btn_start_run>());
  e.run(1);
  EXPECT_EQ(e.room(), "rm_story_intro");
}

TEST(home, the_rating_screen_is_offered_once_per_start_at_the_trigger_run_count) {
  struct row {
    double runs, show_rating, trigger;
    const char* room;
    double show_rating_after;
  };
  // The count has to match the trigger and not merely reach it: 7 runs miss the game-over trigger
  // that 6 runs meet, and 8 miss the menu trigger that 7 meet. A show_rating of 1 blocks the offer
  // even at the right count.
  const row rows[] = {
      {6, 0, rating_runs_gameover, "rm_menu_rating", 1},
      {6, 1, rating_runs_gameover, "rm_menu_home", 1},  // offered already
      {7, 0, rating_runs_gameover, "rm_menu_home", 0},
      {6, 0, rating_runs_menu, "rm_menu_home", 0},
      {7, 0, rating_runs_menu, "rm_menu_rating", 1},
      {8, 0, rating_runs_menu, "rm_menu_home", 0},
  };
  for (const row& r : rows) {
    store_record s;
    s.total_runs = r.runs;
    s.show_rating = r.show_rating;
    // home_destination also writes to the record: when it picks the rating screen it sets
    // show_rating to 1, which the next line checks.
    EXPECT_EQ(home_destination(s, r.trigger), r.room) << r.runs << " " << r.trigger;
    EXPECT_EQ(s.show_rating, r.show_rating_after);
  }
}

TEST(home, home_buttons_follow_the_rating_rule_and_only_the_menu_one_saves) {
  at_home f;
  f.s().total_runs = 6;
  f.tg->create<btn_home>(240, 300);
  // 33 is a marker that exists only in memory. Finding it in the file would mean that the tap had
  // saved.
  f.s().gems = 33;
  f.tap(240, 300);
  f.run(1);
  EXPECT_EQ(f.room(), "rm_menu_rating");
  EXPECT_NE(f.saved("gems"), 33);  // the game-over Home does not save
  EXPECT_EQ(f.s().show_rating, 1);
  f.tap_on(f.one<btn_home_menu>());
  f.run(1);
  EXPECT_EQ(f.room(), "rm_menu_home");
  // The run count is still 6 and would match again, but show_rating is now 1, so the same button
  // stays with home.
  f.tg->create<btn_home>(240, 300);
  f.tap(240, 300);
  f.run(1);
  EXPECT_EQ(f.room(), "rm_menu_home");  // once per start of the game

  at_home m;
  m.s().total_runs = 7;
  m.enter("rm_menu_statistics");
  m.s().gems = 44;
  m.tap_on(m.one<btn_home_menu>());
  m.run(1);
  EXPECT_EQ(m.room(), "rm_menu_rating");
  EXPECT_EQ(m.saved("gems"), 44);
}

TEST(settings, colour_scheme_cycles_and_is_saved_at_each_tap) {
  at_home f;
  f.enter("rm_menu_settings");
  auto& b = f.one<btn_set_colorscheme>();
  // Starting from scheme 1, four taps go through 2, 3 and 4 and wrap round to 1.
  for (double want : {2, 3, 4, 1}) {
    f.tap_on(b);
    f.run(25);  // apart enough not to count as a double tap
    EXPECT_EQ(f.s().color_scheme, want);
    EXPECT_EQ(f.saved("color_scheme"), want);
    EXPECT_EQ(b.image_index, want);
    // The face index of a button is the scheme itself, so buttons other than the tapped one must
    // follow the change too.
    EXPECT_EQ(f.one<btn_home_menu>().image_index, want);
  }
}

TEST(settings, sound_toggles_flip_their_group_and_show_it_without_saving) {
  at_home f;
  f.s().bgm_volume = 0;
  f.enter("rm_menu_settings");
  auto& bgm = f.one<btn_bgm>();
  f.run(1);
  EXPECT_EQ(bgm.label(), "BGM\n Off");
  // Face 0 stands for off. A toggle that is on shows the face of the current colour scheme, as
  // checked after the tap.
  EXPECT_EQ(bgm.image_index, 0);
  f.tap_on(bgm);
  f.run(1);
  EXPECT_EQ(f.s().bgm_volume, 1);
  EXPECT_EQ(f.tg.platform.audio.group_gain(audio_group::music), 1);
  EXPECT_EQ(bgm.label(), "BGM\n On");
  EXPECT_EQ(bgm.image_index, f.s().color_scheme);

  auto& sfx = f.one<btn_sfx>();
  // The file's value is read before the tap and compared afterwards, which shows that the toggle
  // changed memory and gain but wrote nothing.
  const double before = f.saved("sfx_volume");
  f.tap_on(sfx);
  f.run(1);
  EXPECT_EQ(f.s().sfx_volume, 0);
  EXPECT_EQ(f.tg.platform.audio.group_gain(audio_group::effects), 0);
  EXPECT_EQ(sfx.label(), "SFX\n Off");
  EXPECT_EQ(f.saved("sfx_volume"), before);

  auto& bars = f.one<btn_healthbars>();
  EXPECT_EQ(bars.image_index, 0);
  f.tap_on(bars);
  f.run(1);
  EXPECT_EQ(f.s().show_healthbars, 1);
  EXPECT_EQ(bars.image_index, f.s().color_scheme);
}

TEST(settings, toggles_in_a_run_live_only_while_it_is_paused) {
  at_home f;
  f.enter("rm_maingame");
  auto& h = f.one<hud>();
  // The pause must be set before the toggles are created, because a single frame without it
  // removes them, as the end of this test shows.
  h.game_paused = 1;
  f.tg->create<btn_bgm>(100, 300);
  f.tg->create<btn_sfx>(200, 300);
  f.tg->create<btn_set_colorscheme>(300, 300);
  f.tg->create<btn_healthbars>(400, 300);
  f.run(3);
  // Counting by the shared base type covers all four kinds of toggle at once.
  EXPECT_EQ(f.tg->instances.count<setting_toggle>(), 4u);
  h.game_paused = 0;
  f.run(1);
  EXPECT_EQ(f.tg->instances.count<setting_toggle>(), 0u);
}

TEST(screens, guidebook_opens_on_its_first_page_every_time) {
  at_home f;
  f.enter("rm_menu_guidebook");
  EXPECT_EQ(f.one<show_menu_guidebook>().tab, 0);
  f.tg->instances.for_each<guide_page_button>([&](guide_page_button& b) {
    f.tap_on(b);
    // The wait keeps taps on neighbouring page buttons from being taken for a double tap.
    f.run(25);
    EXPECT_EQ(f.one<show_menu_guidebook>().tab, b.page);
  });
  f.tap_on(f.one<btn_home_menu>());
  f.run(2);
  f.enter("rm_menu_guidebook");
  EXPECT_EQ(f.one<show_menu_guidebook>().tab, 0);
  EXPECT_EQ(guide_entries(1).size(), 12u);
  EXPECT_EQ(guide_entries(2).size(), 8u);
  EXPECT_EQ(guide_entries(3).size(), 9u);
}

TEST(screens, credits_rain_gems_from_two_seconds_in) {
  at_home f;
  f.enter("rm_menu_credits");
  // With the two frames run by enter, this looks at frame 112 and the next check at frame 127, so
  // the first gem has to appear between them.
  f.run(110);
  EXPECT_FALSE(f.tg->instances.exists<menu_gem>());
  f.run(15);
  EXPECT_TRUE(f.tg->instances.exists<menu_gem>());
  EXPECT_EQ(credit_lines().size(), 16u);
}

TEST(screens, statistics_show_large_counters_in_compact_form) {
  at_home f;
  f.s().enemies_slain = 123456;
  f.s().gold_earned = 999;
  const auto lines = statistics_texts(f.s());
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Best Stage: 1");
  EXPECT_EQ(lines[2].rfind("Enemies Slain: 123", 0), 0u);
  // The full digits must be gone from the line, while a count below a thousand, such as 999, is
  // still written out.
  EXPECT_EQ(lines[2].find("123456"), std::string::npos);
  EXPECT_EQ(lines[5], "Gold Earned: 999");
  EXPECT_EQ(lines[7], "Challenges Completed: 0");
}

// The lesson about the Guidebook sends the player to the screen whose button opens it.
TEST(screens, the_guidebook_lesson_names_the_screen_that_holds_its_button) {
  struct place {
    const char* room;
    const char* words;  // how a lesson names that screen
  };
  const place places[] = {{"rm_menu_home", "home screen"}, {"rm_menu_settings", "Settings"}};
  const std::string lesson(lesson_text(5));
  // Makes sure that lesson 5 is still the one about the Guidebook. If the lessons were reordered,
  // the checks below would be about another text.
  ASSERT_NE(lesson.find("Guidebook"), std::string::npos);
  at_home f;
  int holders = 0;
  for (const place& p : places) {
    SCOPED_TRACE(p.room);
    f.enter(p.room);
    bool here = false;
    f.tg->instances.for_each<instance>([&](instance& i) { here = here || i.label() == "Guidebook"; });
    // The lesson is broken into lines for display, so a name such as "home screen" may be split by
    // a line break. Turning breaks into spaces lets the search find it.
    std::string flat = lesson;
    for (char& ch : flat)
      if (ch == '\n') ch = ' ';
    // This works in both directions: the lesson must name the screen that has the button and must
    // not name the one that lacks it.
    EXPECT_EQ(flat.find(p.words) != std::string::npos, here);
    holders += here;
  }
  EXPECT_EQ(holders, 1);
}

}  // namespace
}  // namespace tamsovar

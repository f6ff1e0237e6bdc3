// The keyboard and the window's comings and goings through the built game: input files with
// Escape, P and focus events, on every kind of screen the player can start from.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "test_support.h"

namespace tamsovar {
namespace {

using testing::has;

// An empty room leaves --room off the command line, so the binary starts at the title. The exit
// code is checked with EXPECT because gtest's ASSERT macros need a function that returns void;
// after a failed run the dump is therefore still read and the caller's checks run on whatever it
// holds.
std::string play(const std::string& room, const std::string& input, int frames) {
  testing::temp_dir d;
  const auto in_file = d.path / "input.txt";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the binary opens it.
  std::ofstream(in_file) << input;
  const auto dump = d.path / "dump.json";
  const std::string where = room.empty() ? "" : " --room " + room;
  EXPECT_EQ(testing::run_binary("--headless --ads none --seed 3 --frames " + std::to_string(frames) + where +
                                " --input " + in_file.string() + " --save-dir " + d.path.string() + " --dump " +
                                dump.string()),
            0);
  return testing::slurp(dump);
}

// Presses on the given frame and lifts on the next: key(60, "P") gives "60 key_down P" and "61
// key_up P". Each line ends in a newline, so calls can be joined with + as long as the frames keep
// rising.
std::string key(int frame, const std::string& k) {
  return std::to_string(frame) + " key_down " + k + "\n" + std::to_string(frame + 1) + " key_up " + k + "\n";
}

TEST(keyboard_run, each_kind_of_screen_answers_escape_p_and_the_focus_as_it_should) {
  struct session {
    const char* name;
    const char* room;  // "" starts at the title
    std::string input;
    const char* expect_room;
    int paused;  // the battle's pause flag afterwards; -1 where there is no battle
  };
  // Battle cases act at frame 60 and, where there is a second event, at frame 90. With 150 frames
  // played, that leaves time for the room or the pause menu to settle before the dump is written.
  const session cases[] = {
      {"title ignores Escape", "", key(30, "Escape"), "rm_title", -1},
      {"the story ignores Escape", "rm_story_intro", key(30, "Escape"), "rm_story_intro", -1},
      {"home ignores Escape", "rm_menu_home", key(30, "Escape"), "rm_menu_home", -1},
      {"a menu screen goes home", "rm_menu_statistics", key(30, "Escape"), "rm_menu_home", -1},
      {"the card collection goes home", "rm_menu_cards", key(30, "Escape"), "rm_menu_home", -1},
      {"the tower goes home", "rm_menu_tower", key(30, "Escape"), "rm_menu_home", -1},
      {"Escape pauses a battle", "rm_maingame", key(60, "Escape"), "rm_maingame", 1},
      {"a second Escape resumes", "rm_maingame", key(60, "Escape") + key(90, "Escape"), "rm_maingame", 0},
      {"P pauses", "rm_maingame", key(60, "P"), "rm_maingame", 1},
      {"a second P resumes", "rm_maingame", key(60, "P") + key(90, "P"), "rm_maingame", 0},
      {"P resumes what Escape paused", "rm_maingame", key(60, "Escape") + key(90, "P"), "rm_maingame", 0},
      {"leaving pauses", "rm_maingame", "60 focus_lost\n", "rm_maingame", 1},
      {"coming back finds the pause menu", "rm_maingame", "60 focus_lost\n90 focus_gained\n", "rm_maingame", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dump = play(c.room, c.input, 150);
    EXPECT_TRUE(has(dump, std::string("\"room\": \"") + c.expect_room + "\""));
    if (c.paused < 0) continue;
    EXPECT_TRUE(has(dump, "\"game_paused\": " + std::to_string(c.paused)));
    // Checked in both directions: the resume button must be there when the battle is paused and
    // gone when it is not, so a menu left behind after resuming fails as well.
    EXPECT_EQ(has(dump, "\"label\": \"Resume Game\""), c.paused == 1);
  }
}

}  // namespace
}  // namespace tamsovar

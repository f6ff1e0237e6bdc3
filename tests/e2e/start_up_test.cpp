// Start-up through the built game: the title reads the save on the first touch and routes
// to the story, the run in progress or home.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/game.h"
#include "rooms.h"
#include "run/hud.h"
#include "state/save_file.h"
#include "test_support.h"

namespace tamsovar {
namespace {

using testing::has;
using testing::tap;

using testing::slurp;

// One headless session; returns its dump.
std::string play(const std::filesystem::path& save_dir, const std::string& input, int frames) {
  const auto in_file = save_dir / "input.txt";
  std::ofstream(in_file) << input;
  const auto dump = save_dir / "dump.json";
  EXPECT_EQ(testing::run_binary("--headless --ads none --seed 5 --frames " + std::to_string(frames) + " --input " +
                                in_file.string() + " --save-dir " + save_dir.string() + " --dump " + dump.string()),
            0);
  return slurp(dump);
}

const std::string title_tap = tap(10, 240, 400);

// A save folder holding what an earlier session left.
struct save_folder {
  testing::temp_dir dir;
  // Writes the file a game with these changes to a fresh record would save.
  template <class F>
  void prepare(F&& change, const char* last_room = nullptr) {
    testing::test_game tg;
    install_game(*tg);
    tg->start(first_room);
    change(tg->store);
    if (last_room) {
      tg->room_goto(last_room);
      tg.run(10);
    }
    save_game(*tg);
    std::filesystem::copy_file(tg.dir.path / std::string(save_file_name), dir.path / std::string(save_file_name),
                               std::filesystem::copy_options::overwrite_existing);
  }
};

TEST(start_up, a_first_start_tells_the_story_in_seven_taps_then_fights_stage_one) {
  save_folder f;
  std::string input = title_tap;
  for (int i = 0; i < 7; ++i) input += tap(80 + i * 20, 240, 400);
  const std::string dump = play(f.dir.path, input, 320);
  EXPECT_TRUE(has(dump, "\"room\": \"rm_maingame\""));
  EXPECT_TRUE(has(dump, "\"story_scene\": 1,"));
  EXPECT_TRUE(has(dump, "\"current_stage\": 1,"));
  EXPECT_TRUE(has(dump, "\"kind\": \"player\""));
}

TEST(start_up, a_saved_run_at_stage_twelve_resumes_there_in_its_area) {
  save_folder f;
  const std::string area = next_area(store_record{}.current_area);
  f.prepare([&](store_record& s) {
    s.story_scene = 1;
    s.current_stage = 12;
    s.current_area = area;
  });
  const std::string dump = play(f.dir.path, title_tap, 60);
  EXPECT_TRUE(has(dump, "\"room\": \"rm_maingame\""));
  EXPECT_TRUE(has(dump, "\"current_stage\": 12,"));
  EXPECT_TRUE(has(dump, "\"current_area\": \"" + area + "\""));
}

TEST(start_up, after_a_visit_home_the_next_start_lands_home) {
  save_folder f;
  // a run at stage 12, left for home: entering home saved a fresh run
  f.prepare(
      [](store_record& s) {
        s.story_scene = 1;
        s.current_stage = 12;
      },
      "rm_menu_home");
  const std::string dump = play(f.dir.path, title_tap, 60);
  EXPECT_TRUE(has(dump, "\"room\": \"rm_menu_home\""));
  EXPECT_TRUE(has(dump, "\"label\": \"Start Run\""));
}

TEST(start_up, erasing_progress_brings_the_story_back) {
  save_folder f;
  f.prepare([](store_record& s) {
    s.story_scene = 1;
    s.gems = 300;
  });
  // home, Settings, a double tap on Erase Progress, Home, Start Run
  const std::string input = title_tap + tap(100, 355, 652) + tap(130, 240, 440) + tap(136, 240, 440) +
                            tap(170, 240, 772) + tap(230, 240, 290);
  const std::string dump = play(f.dir.path, input, 260);
  EXPECT_TRUE(has(dump, "\"room\": \"rm_story_intro\""));
  EXPECT_TRUE(has(dump, "\"gems\": 0,"));
  // and a later start begins with the story too
  const std::string again = play(f.dir.path, title_tap, 60);
  EXPECT_TRUE(has(again, "\"room\": \"rm_story_intro\""));
}

}  // namespace
}  // namespace tamsovar

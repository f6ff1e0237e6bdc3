// A save code carried into the built game by an input file: home, Settings, Import Save, and
// the dialog answered with the code; the record and the file are the code's afterwards.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/game.h"
#include "rooms.h"
#include "state/save_code.h"
#include "state/save_file.h"
#include "test_support.h"

namespace tamsovar {
namespace {

using testing::has;
using testing::tap;

using testing::slurp;

TEST(save_code_e2e, a_code_from_another_device_replaces_the_record_and_a_damaged_one_does_not) {
  store_record other;  // the player's record on the old phone
  other.story_scene = 1, other.gems = 4321, other.best_stage = 37, other.card_orb = 3;
  other.current_area = "Dead Forest";
  const std::string code = export_save_code(other);
  std::string damaged = code;
  damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'x' ? 'y' : 'x';

  for (bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "the code" : "a damaged code");
    testing::test_game tg;  // the new phone: the story seen, nothing more
    install_game(*tg);
    tg->start(first_room);
    tg->store.story_scene = 1;
    ASSERT_TRUE(save_game(*tg));
    const auto dir = tg.dir.path;
    const std::string input = tap(10, 240, 400) + tap(80, 355, 652) + tap(100, 355, 370) + "110 text ok " +
                              (whole ? code : damaged) + "\n";
    std::ofstream(dir / "input.txt") << input;
    ASSERT_EQ(testing::run_binary("--headless --ads none --seed 3 --frames 150 --input " +
                                  (dir / "input.txt").string() + " --save-dir " + dir.string() + " --dump " +
                                  (dir / "dump.json").string()),
              0);
    const std::string dump = slurp(dir / "dump.json");
    const std::string save = slurp(dir / std::string(save_file_name));
    if (whole) {
      EXPECT_TRUE(has(dump, "\"room\": \"rm_title\""));  // a fresh start with the record it brought
      EXPECT_TRUE(has(dump, "\"gems\": 4321,"));
      EXPECT_TRUE(has(dump, "\"best_stage\": 37,"));
      EXPECT_TRUE(has(save, "\ngems=4321\n"));
      EXPECT_TRUE(has(save, "\ncard_orb=3\n"));
      EXPECT_TRUE(has(save, "\ncurrent_area=\"Dead Forest\"\n"));
    } else {
      EXPECT_TRUE(has(dump, "\"room\": \"rm_menu_settings\""));
      EXPECT_TRUE(has(dump, "\"gems\": 0,"));
      EXPECT_TRUE(has(save, "\ngems=0\n"));
    }
  }
}

}  // namespace
}  // namespace tamsovar

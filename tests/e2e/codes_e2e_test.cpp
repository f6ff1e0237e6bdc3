// A bonus code typed into the built game: home, Settings, Enter Code, and the dialog answered
// from the input file.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/game.h"
#include "rooms.h"
#include "state/save_file.h"
#include "test_support.h"

namespace tamsovar {
namespace {

using testing::has;
using testing::tap;

using testing::slurp;

TEST(codes_e2e, a_code_typed_into_the_dialog_pays_once_and_is_in_the_save_file) {
  // a player who has seen the story
  testing::test_game tg;
  install_game(*tg);
  tg->start(first_room);
  tg->store.story_scene = 1;
  ASSERT_TRUE(save_game(*tg));
  const auto dir = tg.dir.path;

  // title, Settings, then Enter Code three times: the wrong case, the code, the code again
  const std::string input = tap(10, 240, 400) + tap(80, 355, 652) + tap(100, 125, 540) + "110 text ok Mossel\n" +
                            tap(120, 125, 540) + "130 text ok mossel\n" + tap(140, 125, 540) +
                            "150 text ok mossel\n";
  std::ofstream(dir / "input.txt") << input;
  ASSERT_EQ(testing::run_binary("--headless --ads none --seed 3 --frames 170 --input " + (dir / "input.txt").string() +
                                " --save-dir " + dir.string() + " --dump " + (dir / "dump.json").string()),
            0);
  const std::string dump = slurp(dir / "dump.json");
  EXPECT_TRUE(has(dump, "\"room\": \"rm_menu_settings\""));
  EXPECT_TRUE(has(dump, "\"gems\": 2e+02,"));  // paid once, not twice
  EXPECT_TRUE(has(dump, "\"code_mossel\": 1,"));
  EXPECT_TRUE(has(dump, "\"label\": \"Rewarded 200 Gems!\""));
  const auto banner = dump.find("\"kind\": \"show_reward\"");
  EXPECT_EQ(dump.find("\"kind\": \"show_reward\"", banner + 1), std::string::npos);  // one banner
  const std::string save = slurp(dir / std::string(save_file_name));
  EXPECT_TRUE(has(save, "\ncode_mossel=1"));
  EXPECT_TRUE(has(save, "\ngems=200"));
}

}  // namespace
}  // namespace tamsovar

// Level-ups in a whole run through the game binary: the run pauses at each level-up, one
// perk is taken (by a tap on a card, or by itself with auto-perk on), and play goes on to
// the Knight's fall. With and without advertisements.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/game.h"
#include "progression/perks.h"
#include "rooms.h"
#include "state/save_file.h"
#include "test_support.h"

namespace tamsovar {
namespace {

double number_in(const std::string& text, const std::string& name) {
  const std::string key = "\"" + name + "\": ";
  const size_t at = text.find(key);
  return at == std::string::npos ? NAN : std::strtod(text.c_str() + at + key.size(), nullptr);
}

TEST(level_up_run, a_run_from_the_title_levels_up_takes_one_perk_a_level_and_plays_on) {
  struct run_case {
    const char* ads;
    bool auto_perk;
  };
  for (const run_case c :
       {run_case{"none", false}, run_case{"instant", false}, run_case{"none", true}, run_case{"instant", true}}) {
    SCOPED_TRACE(std::string(c.ads) + (c.auto_perk ? ", auto-perk" : ", taps"));
    testing::temp_dir d;
    const auto save = d.path / "save";
    std::filesystem::create_directories(save);
    std::ofstream in(d.path / "input.txt");
    in << "10 down 240 400\n11 up 240 400\n";  // the title
    if (c.auto_perk) {
      // A player who has seen the story and turned auto-perk on, resuming at stage 2.
      testing::test_game tg;
      install_game(*tg);
      tg->start(first_room);
      tg->store.story_scene = 1;
      tg->store.auto_perk = 1;
      tg->store.current_stage = 2;
      save_game(*tg);
      std::filesystem::copy_file(tg.dir.path / std::string(save_file_name), save / std::string(save_file_name));
    } else {
      // A first start: the story's pages, then a tap on the top card now and then.
      for (int f = 80; f <= 320; f += 30) in << f << " down 240 400\n" << f + 1 << " up 240 400\n";
      for (int f = 400; f <= 40000; f += 25) in << f << " down 240 256\n" << f + 1 << " up 240 256\n";
    }
    in.close();
    const auto dump = d.path / "dump.json";
    ASSERT_EQ(testing::run_binary(std::string("--headless --seed 3 --frames 40000 --ads ") + c.ads + " --input " +
                                  (d.path / "input.txt").string() + " --save-dir " + save.string() + " --dump " +
                                  dump.string()),
              0);
    const std::string out = testing::slurp(dump);
    EXPECT_EQ(number_in(out, "game_over"), 1);  // it played on to the end
    const double level = number_in(out, "level");
    EXPECT_GE(level, 2);
    double picks = 0;
    for (int id = 1; id <= perk_count; ++id) picks += number_in(out, testing::field_name(perk_of(id)->level));
    EXPECT_EQ(picks, level - 1);  // one perk for every level gained
    EXPECT_GE(number_in(out, "current_stage"), 3);
  }
}

}  // namespace
}  // namespace tamsovar

// A whole run through the game binary: a fresh save, the title, the story, then stage after
// stage until the Knight falls; the payout must follow from the stage, level and kills.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "test_support.h"

namespace tamsovar {
namespace {

using testing::slurp;

// The first number written under this name ("name": 12 in the dump, name=12 in the save).
double number_in(const std::string& text, const std::string& name) {
  for (const std::string& key : {"\"" + name + "\": ", "\n" + name + "="}) {
    const size_t at = text.find(key);
    if (at != std::string::npos) return std::strtod(text.c_str() + at + key.size(), nullptr);
  }
  return NAN;
}

TEST(battle_run, fresh_save_plays_stages_until_the_knight_falls_and_pays_by_the_formula) {
  testing::temp_dir d;
  {
    // the title, then one tap per story page
    std::ofstream in(d.path / "input.txt");
    in << "10 down 240 400\n11 up 240 400\n";
    for (int f = 80; f <= 320; f += 30) in << f << " down 240 400\n" << f + 1 << " up 240 400\n";
    // and a tap on the top card now and then, for the level-ups
    for (int f = 400; f <= 40000; f += 25) in << f << " down 240 256\n" << f + 1 << " up 240 256\n";
  }
  const auto dump = d.path / "dump.json", save = d.path / "save";
  ASSERT_EQ(testing::run_binary("--headless --ads none --seed 3 --frames 40000 --input " +
                                (d.path / "input.txt").string() + " --save-dir " + save.string() + " --dump " +
                                dump.string()),
            0);
  const std::string out = slurp(dump);
  ASSERT_NE(out.find("\"room\": \"rm_maingame\""), std::string::npos);
  EXPECT_EQ(number_in(out, "game_over"), 1);
  EXPECT_EQ(number_in(out, "hp"), 0);
  EXPECT_EQ(number_in(out, "total_runs"), 1);
  const double stage = number_in(out, "current_stage"), level = number_in(out, "level"),
               kills = number_in(out, "enemies_killed_run");
  EXPECT_GE(stage, 2);  // cleared at least one stage
  EXPECT_EQ(number_in(out, "best_stage"), stage);
  EXPECT_GT(kills, 15);
  const double payout = (stage * 5 + level * 10 + std::ceil(kills / 3)) * (1 + std::floor(stage / 101));
  EXPECT_EQ(number_in(out, "gems_earned_run"), payout);
  EXPECT_GE(number_in(out, "gems"), payout);
  // The end of a run is not saved: the file still holds the start of the last stage.
  const std::string file = slurp(save / "savegame.ini");
  EXPECT_EQ(number_in(file, "current_stage"), stage);
  EXPECT_EQ(number_in(file, "total_runs"), 0);
}

}  // namespace
}  // namespace tamsovar

// A seed plus an input file replays a session exactly: two headless runs, one dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "test_support.h"

namespace tamsovar {
namespace {

using testing::slurp;

TEST(replay, same_seed_and_input_give_identical_dumps) {
  testing::temp_dir d;
  {
    // taps all over the screen for half a minute of play, and a developer key held a while
    std::ofstream in(d.path / "input.txt");
    for (int f = 10; f < 1800; f += 37) {
      const int x = 40 + (f * 7) % 400, y = 60 + (f * 13) % 700;
      in << f << " down " << x << " " << y << "\n" << f + 2 << " up " << x << " " << y << "\n";
    }
    in << "1000 key_down G\n1030 key_up G\n";
  }
  std::string dumps[2];
  for (int i = 0; i < 2; ++i) {
    const auto save = d.path / ("save" + std::to_string(i));
    const auto dump = d.path / ("dump" + std::to_string(i) + ".json");
    ASSERT_EQ(testing::run_binary("--headless --ads instant --seed 11 --frames 2400 --input " +
                                  (d.path / "input.txt").string() + " --save-dir " + save.string() + " --dump " +
                                  dump.string()),
              0);
    dumps[i] = slurp(dump);
  }
  EXPECT_GT(dumps[0].size(), 1000u);
  EXPECT_EQ(dumps[0], dumps[1]);
}

TEST(replay, bad_command_lines_and_input_files_are_refused) {
  testing::temp_dir d;
  {
    std::ofstream bad(d.path / "bad.txt");
    bad << "5 down 10\n";
  }
  EXPECT_NE(testing::run_binary("--frames nope"), 0);
  EXPECT_NE(testing::run_binary("--ads sometimes --headless"), 0);
  EXPECT_NE(testing::run_binary("--headless --input " + (d.path / "bad.txt").string()), 0);
  EXPECT_NE(testing::run_binary("--headless --input " + (d.path / "missing.txt").string()), 0);
}

}  // namespace
}  // namespace tamsovar

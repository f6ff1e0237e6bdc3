// The balance lab: short careers through the game's own buttons, side by side on threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "lab.h"
#include "test_support.h"

namespace tamsovar {
namespace {

using lab::run_row;

std::vector<run_row> career(const lab::policy& p, int player, uint64_t seed, int runs,
                            const std::filesystem::path& dir, bool stop_after_first = false) {
  lab::career_options o;
  o.runs = runs;
  o.seed = seed;
  o.save_dir = dir;
  std::vector<run_row> rows;
  std::atomic<bool> stop{false};
  lab::play_career(
      testing::shared_assets(), p, player, o,
      [&](const run_row& r) {
        rows.push_back(r);
        if (stop_after_first) stop = true;
      },
      stop);
  return rows;
}

std::string text(const std::vector<run_row>& rows) {
  std::string out;
  for (auto r : rows) {
    r.player = 0;
    out += lab::csv_line(r) + "\n";
  }
  return out;
}

// Two players with the same seed on two threads at once play the same career: the games
// share the content and nothing else. Their rows hang together run by run.
TEST(lab, careers_on_two_threads_are_the_same_career_and_their_rows_hang_together) {
  lab::policy p;
  ASSERT_TRUE(lab::preset("frugal", p));
  testing::temp_dir d;
  std::vector<run_row> a, b;
  std::thread ta([&] { a = career(p, 0, 7, 2, d.path / "a"); });
  std::thread tb([&] { b = career(p, 1, 7, 2, d.path / "b"); });
  ta.join();
  tb.join();
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(text(a), text(b));
  double career_frames = 0;
  for (const auto& r : a) {
    EXPECT_GE(r.stage, 1);
    EXPECT_GT(r.frames, 0);
    EXPECT_GT(r.career_frames, career_frames + r.frames - 1);  // the runs follow one another
    career_frames = r.career_frames;
    EXPECT_GE(r.gems_total, r.gems);
  }
  EXPECT_EQ(a[1].run, 2);
  EXPECT_GT(a[1].home_purchases, 0);  // the first payout bought a permanent upgrade
}

TEST(lab, a_stop_keeps_the_runs_that_are_done) {
  lab::policy p;
  ASSERT_TRUE(lab::preset("auto", p));
  testing::temp_dir d;
  EXPECT_EQ(career(p, 0, 3, 5, d.path, true).size(), 1u);
}

TEST(lab, the_payout_formula_and_bad_policies) {
  EXPECT_EQ(lab::expected_payout(25, 12, 130), 289);
  EXPECT_EQ(lab::expected_payout(101, 20, 300), 2 * 805);
  EXPECT_EQ(lab::expected_payout(1, 9, 400), 0);

  lab::policy p;
  std::string err;
  EXPECT_FALSE(lab::preset("nosuch", p));
  EXPECT_FALSE(lab::set_rule(p, "buy", "stat:attackdamage,wings", err));
  EXPECT_NE(err.find("'wings'"), std::string::npos) << err;
  EXPECT_FALSE(lab::set_rule(p, "home", "shop:potion", err));
  EXPECT_FALSE(lab::set_rule(p, "colour", "red", err));
  EXPECT_TRUE(lab::set_rule(p, "perks", "prefer:ironwalls,brawn", err)) << err;
  EXPECT_TRUE(lab::set_rule(p, "home", "cards,shop:megapotion:2,perm:maxhealth", err)) << err;
  std::string cmd = TAMSOVAR_SIM;
  cmd += " --policy nosuch > /dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()) >> 8, 2);
}

}  // namespace
}  // namespace tamsovar

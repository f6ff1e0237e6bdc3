// The balance lab: short careers through the game's own buttons, side by side on threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "lab.h"
#include "test_support.h"

namespace tamsovar {
namespace {

using lab::run_row;

std::vector<run_row> career(const lab::policy& p, int player, uint64_t seed, int runs,
                            const std::filesystem::path& dir, bool stop_after_first = false,
                            long long max_idle_frames = lab::career_options{}.max_idle_frames) {
  lab::career_options o;
  o.runs = runs;
  o.max_idle_frames = max_idle_frames;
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

// Runs tamsovar_sim with these arguments (and redirections); its exit code.
int sim(const std::string& args) {
  const std::string cmd = std::string(TAMSOVAR_SIM) + " " + args;
  return std::system(cmd.c_str()) >> 8;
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
  EXPECT_EQ(sim("--policy nosuch > /dev/null 2>&1"), 2);
}

// A chest may take the memory of one the bot tapped before: a bot that remembered chests by
// address walked past such a chest (here an end chest of the first runs).
TEST(lab, every_advertised_chest_is_taken_and_every_gem_has_a_named_source) {
  lab::policy p;
  ASSERT_TRUE(lab::preset("auto", p));
  testing::temp_dir d;
  const auto rows = career(p, 0, 8, 7, d.path);
  ASSERT_EQ(rows.size(), 7u);
  auto source = [](const run_row& r, std::string_view name) {
    for (size_t i = 0; i < lab::gem_source_count; ++i)
      if (name == lab::gem_sources[i]) return r.gems_by_source[i];
    return -1.0;
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("run " + std::to_string(r.run));
    double sum = 0;
    for (double g : r.gems_by_source) sum += g;
    EXPECT_EQ(sum, r.gems_total);
    EXPECT_EQ(source(r, "other"), 0);
    EXPECT_EQ(source(r, "payout"), r.gems);
    if (r.gems > 1) {
      EXPECT_GT(source(r, "end chest (ad)"), 0);
    }
    if (r.run > 1) {
      EXPECT_GT(source(r, "home chest (ad)"), 0);  // gems earned at home count
    }
    EXPECT_NE(r.cause, "unknown");
    EXPECT_EQ(r.seed, 8u);
    // the ledger holds the run's gold upgrades and, from the second run, the home's purchases
    double in_run = 0, at_home = 0;
    for (const auto& b : r.ledger) (b.in_run ? in_run : at_home) += 1;
    EXPECT_EQ(in_run, r.purchases);
    EXPECT_EQ(at_home, r.home_purchases);
  }
}

TEST(lab, a_bot_that_never_leaves_home_is_stopped) {
  lab::policy p;
  ASSERT_TRUE(lab::preset("frugal", p));
  std::string err;
  ASSERT_TRUE(lab::set_rule(p, "start", "wait:50000", err)) << err;
  testing::temp_dir d;
  try {
    career(p, 0, 3, 3, d.path, false, 20'000);
    FAIL() << "no fault";
  } catch (const lab::inconsistency& e) {
    EXPECT_NE(std::string(e.what()).find("out of a run for 20000 frames, now in rm_menu_home"), std::string::npos)
        << e.what();
  }
}

// Players not there yet count as still on their way: the median is where the curve crosses
// a half, not the median of those who arrived.
TEST(lab, milestone_times_count_every_player) {
  struct row {
    std::vector<double> reached, played;
    double median;
  } cases[] = {
      {{10, -1, 30, -1}, {50, 20, 60, 100}, 30},  // of those there: 20
      {{5, 6, 7}, {9, 9, 9}, 6},
      {{-1, -1}, {9, 9}, -1},
      {{40, -1, -1, -1}, {50, 60, 70, 80}, -1},  // one in four: half never reached
      {{}, {}, -1},
  };
  for (const auto& c : cases) {
    const auto curve = lab::survival(c.reached, c.played);
    EXPECT_EQ(lab::survival_median(curve), c.median);
    for (size_t i = 1; i < curve.size(); ++i) EXPECT_GE(curve[i].share, curve[i - 1].share);
  }
  const auto curve = lab::survival({10, -1, 30, -1}, {50, 20, 60, 100});
  ASSERT_EQ(curve.size(), 3u);
  EXPECT_DOUBLE_EQ(curve[1].share, 0.25);
  EXPECT_DOUBLE_EQ(curve[2].share, 0.625);
}

// What a study needs to be repeated stands in its outputs.
TEST(lab, the_outputs_name_the_seeds_the_rules_the_build_and_the_source_save) {
  testing::temp_dir d;
  const auto out = d.path / "study";
  const auto save = d.path / "from.ini";
  std::ofstream(save) << "[game]\n";
  ASSERT_EQ(sim("--players 2 --runs 1 --seed 40 --policy frugal --ads never --out " + out.string() + " --from " +
                save.string() + " > /dev/null 2>&1"),
            0);
  const std::string summary = testing::slurp(out / "summary.csv");
  for (const char* want : {"\"seeds\",\"40 to 41", "\"rules\",\"buy=cheapest", "ads=never", "\"build\",\"",
                           "from.ini (7 bytes, fnv1a64 ", "\"command\","})
    EXPECT_NE(summary.find(want), std::string::npos) << want << " in\n" << summary;
  const std::string runs = testing::slurp(out / "runs.csv");
  EXPECT_EQ(runs.rfind("policy,player,seed,run,", 0), 0u) << runs;
  EXPECT_NE(runs.find("frugal+,1,41,1,"), std::string::npos) << runs;
  EXPECT_EQ(testing::slurp(out / "ledger.csv").rfind("policy,player,seed,run,frame,where,what,currency,price", 0),
            0u);
  EXPECT_EQ(sim("--help > " + (d.path / "help.txt").string()), 0);
  const std::string help = testing::slurp(d.path / "help.txt");
  EXPECT_NE(help.find("summary.csv"), std::string::npos);
  EXPECT_EQ(help.find("summary.txt"), std::string::npos);
}

// A study plays by its tune file, checks its payouts by it, and says so; a bad file stops it
// before anything is played, naming the line.
TEST(lab, a_tune_file_is_played_by_checked_by_and_named) {
  testing::temp_dir d;
  std::ofstream(d.path / "rich.tune") << "# richer stages\npayout.per_stage = 9\n";
  std::ofstream(d.path / "bad.tune") << "payout.per_stage = 9\nwave.count_factor = -1\n";
  const auto out = d.path / "study";
  ASSERT_EQ(sim("--players 1 --runs 2 --policy frugal --tune " + (d.path / "rich.tune").string() + " --out " +
                out.string() + " > /dev/null 2>&1"),
            0);
  EXPECT_NE(testing::slurp(out / "summary.csv").find("\"tuned\",\"payout.per_stage = 9\""), std::string::npos);
  const std::string err = (d.path / "err.txt").string();
  EXPECT_EQ(sim("--tune " + (d.path / "bad.tune").string() + " --out " + (d.path / "no").string() + " 2> " + err),
            2);
  EXPECT_NE(testing::slurp(err).find("bad.tune:2: wave.count_factor: -1 is outside 0 to 100"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(d.path / "no"));
}

// One more level is bought with the save's gems before the first run, and is the ledger's
// first line; a save that cannot pay for it stops the study.
TEST(lab, one_more_level_is_bought_from_the_save_first) {
  testing::temp_dir d;
  std::ofstream(d.path / "rich.ini") << "[save1]\nstory_scene=1\ntutorial=7\ngems=100\n";
  std::ofstream(d.path / "poor.ini") << "[save1]\nstory_scene=1\ntutorial=7\ngems=2\n";
  const std::string common = " --players 1 --runs 1 --policy frugal --buy-first maxhealth --out ";
  ASSERT_EQ(
      sim("--from " + (d.path / "rich.ini").string() + common + (d.path / "rich").string() + " > /dev/null 2>&1"),
      0);
  const std::string ledger = testing::slurp(d.path / "rich" / "ledger.csv");
  const size_t first = ledger.find('\n') + 1;
  const std::string line = ledger.substr(first, ledger.find('\n', first) - first);
  EXPECT_TRUE(line.ends_with(",home,btn_perm_maxhealth,gems,5")) << line;
  const std::string err = (d.path / "err.txt").string();
  EXPECT_EQ(sim("--from " + (d.path / "poor.ini").string() + common + (d.path / "poor").string() +
                " > /dev/null 2> " + err),
            1);
  EXPECT_NE(testing::slurp(err).find("cannot buy one more level of maxhealth (5 gems) with 2 gems"), std::string::npos)
      << testing::slurp(err);
}

}  // namespace
}  // namespace tamsovar

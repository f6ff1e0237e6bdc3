// The tunables table: names reach the numbers the game plays by, a tune file sets them all or
// nothing, and a bad line is named.
#include "tunables.h"

#include <gtest/gtest.h>

#include <set>

#include "battlefield/areas.h"
#include "battlefield/wave_gen.h"
#include "home/perm_upgrades.h"
#include "run/hud.h"
#include "state/store.h"
#include "state/tuning.h"

namespace tamsovar {
namespace {

// The tunables are shared by the whole process. TearDown runs even after a failed ASSERT, so a
// changed value cannot leak into the next test.
struct tunables_test : ::testing::Test {
  void TearDown() override { reset_tunables(); }
};

TEST_F(tunables_test, every_name_is_unique_and_starts_at_the_value_the_game_plays_by) {
  std::set<std::string> names;
  for (const tunable& t : tunables()) {
    // insert reports false for a name already in the set, which is how a duplicate shows up.
    EXPECT_TRUE(names.insert(t.name).second) << t.name;
    EXPECT_EQ(*t.value, t.fallback) << t.name;
    EXPECT_LE(t.lo, t.fallback) << t.name;
    EXPECT_GE(t.hi, t.fallback) << t.name;
  }
  // Compares addresses: the table must point at the very variable the game reads, not at a copy
  // with an equal value.
  EXPECT_EQ(find_tunable("payout.per_stage")->value, &tune.payout_per_stage);
  EXPECT_EQ(changed_tunables(), "");
}

TEST_F(tunables_test, a_tune_file_changes_what_the_game_does_and_a_reset_undoes_it) {
  store_record s;
  s.current_stage = 25, s.level = 12, s.enemies_killed_run = 130;
  const double pay = run_payout(s);
  const perm_upgrade& dmg = perm_upgrades()[0];
  store_record before = s;
  // Enough gems for both purchases. The two records start out equal, so their costs can differ
  // only through the tunables.
  before.gems = 1e6;
  store_record after = before;
  const wave_line& first = tunable_area_wave(0)[0];
  // Taken at the defaults, before any tune text is applied, as the measure for the later checks.
  const double count = line_count(first, 1, 0);

  std::vector<std::string> errors;
  ASSERT_TRUE(
      apply_tune_text("payout.per_stage = 7   # two more a stage\n"
                      "perm.attackdamage.rise = 105\n"
                      "wave.count_factor = 2\n",
                      "t.tune", errors));
  // The default is 5 a stage, so 7 adds 2 for each of the 25 stages, 50 in all.
  EXPECT_EQ(run_payout(s), pay + 25 * 2);
  ASSERT_TRUE(buy_perm_upgrade(after, dmg));
  // The same upgrade is bought once under the tuned rise and once under the default, so the reset
  // must stand between the two purchases.
  reset_tunables();
  ASSERT_TRUE(buy_perm_upgrade(before, dmg));
  EXPECT_EQ(after.*dmg.cost - before.*dmg.cost, 100);  // a rise of 105 for the default's 5
  EXPECT_EQ(run_payout(s), pay);
  EXPECT_EQ(line_count(first, 1, 0), count);
  ASSERT_TRUE(apply_tune_text("wave.count_factor = 2", "t.tune", errors));
  EXPECT_EQ(line_count(first, 1, 0), 2 * count);
  // The listing has the form of a tune file. The two names set earlier are absent, which shows
  // that the reset cleared them as well.
  EXPECT_EQ(changed_tunables(), "wave.count_factor = 2\n");
}

TEST_F(tunables_test, a_bad_line_is_named_and_nothing_of_the_file_is_set) {
  struct row {
    const char* line;
    const char* message;
  } cases[] = {
      {"nosuch.number = 1", "t.tune:2: no tunable named 'nosuch.number'"},
      {"drop.loot_chest = 101", "t.tune:2: drop.loot_chest: 101 is outside 0 to 100"},
      {"payout.kills_per_gem = 0", "t.tune:2: payout.kills_per_gem: 0 is outside 1 to 1000000"},
      {"drop.boss_gems = 2.5", "t.tune:2: drop.boss_gems: 2.5 is not a whole number"},
      {"payout.per_level = ten", "t.tune:2: payout.per_level: 'ten' is not a number"},
      {"payout.per_level = nan", "t.tune:2: payout.per_level: 'nan' is not a number"},
      {"payout.per_level =", "t.tune:2: payout.per_level: '' is not a number"},
      {"payout.per_level 12", "t.tune:2: expected name = value"},
      {"payout.per_stage = 8", "t.tune:2: payout.per_stage is set already on line 1"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    EXPECT_FALSE(apply_tune_text(std::string("payout.per_stage = 6\n") + c.line + "\n", "t.tune", errors)) << c.line;
    ASSERT_EQ(errors.size(), 1u) << c.line;
    // rfind from position 0 matches only at the start, so a message may carry more text after the
    // expected part.
    EXPECT_EQ(errors[0].rfind(c.message, 0), 0u) << errors[0];
    EXPECT_EQ(tune.payout_per_stage, 5) << c.line;  // the good first line was not set either
  }
  std::vector<std::string> errors;
  EXPECT_FALSE(apply_tune_file("/no/such/file.tune", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("/no/such/file.tune: cannot be read"), std::string::npos);
  // errors still holds the message from the unreadable file, so success here does not depend on
  // the list being empty.
  EXPECT_TRUE(apply_tune_text("# only a comment\n\n   \n", "t.tune", errors));
}

}  // namespace
}  // namespace tamsovar

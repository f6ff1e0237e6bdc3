// What the battle display and the game-over panel show.
#include "run/hud_draw.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "bare_battle.h"
#include "run/hud.h"

namespace tamsovar {
namespace {

using testing::bare_battle;

// Matches a whole text, not a part of one, so a line with extra words or another number does not
// count.
bool shows(const std::vector<panel_text>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(), [&](const panel_text& t) { return t.text == text; });
}

TEST(game_over_panel, stage_one_shows_no_gem_lines) {
  store_record s;
  s.current_stage = 1;
  s.level = 4;
  s.enemies_killed_run = 30;
  // Level and kills are set above zero, so it is the stage that keeps the gem lines away.
  for (const auto& t : game_over_texts(s, 0)) {
    EXPECT_EQ(t.text.find("gems"), std::string::npos) << t.text;
    // The search is case-sensitive, so the capitalised label needs its own check.
    EXPECT_EQ(t.text.find("Bonus Gems"), std::string::npos) << t.text;
  }
}

// The shares add up to the payout: 25 stages x 5 = 125, 12 levels x 10 = 120, and 130 kills give
// 44, a third rounded up; together 289. The argument 3 selects the farewell line expected last.
TEST(game_over_panel, later_stages_show_each_share_and_the_payout_made) {
  store_record s;
  s.current_stage = 25;
  s.level = 12;
  s.enemies_killed_run = 130;
  s.gems_earned_run = 289;
  s.best_stage = 31;
  const auto lines = game_over_texts(s, 3);
  for (const char* t : {"Game Statistics", "Mystic Meadows", "Best Run: 31", "Stage Reached: 25", "+125 gems",
                        "Levels Gained: 12", "+120 gems", "Enemies Slain: 130", "+44 gems", "Tier Multiplier: x1",
                        "Bonus Gems: 289", "Your run has come to an end\nlevel up and try again!"})
    EXPECT_TRUE(shows(lines, t)) << t;
}

// The display's tier steps at 100, 200 ...; the payout doubles only from 101: at stage 100
// the panel says x2 and the run is paid x1, and "Bonus Gems" always shows what was paid.
TEST(game_over_panel, tier_display_runs_ahead_of_the_payout_multiplier) {
  // The tier shown is one more than the full hundreds in the stage: 99 gives 1, 100 gives 2, 200
  // gives 3.
  const struct {
    double stage, shown;
  } cases[] = {{1, 1}, {99, 1}, {100, 2}, {101, 2}, {199, 2}, {200, 3}, {201, 3}};
  for (const auto& k : cases) EXPECT_EQ(display_tier(k.stage), k.shown) << k.stage;
  store_record paid;
  // With no levels, the stage share stands alone: 100 x 5 = 500, then 101 x 5 = 505 before
  // doubling.
  paid.level = 0;
  paid.current_stage = 100;
  EXPECT_EQ(run_payout(paid), 500);  // x1 although x2 is shown
  paid.current_stage = 101;
  EXPECT_EQ(run_payout(paid), 2 * 505);
  store_record s;
  s.current_stage = 100;
  // 510 differs on purpose from the 500 computed for this stage, so the panel can pass only by
  // showing the recorded amount.
  s.gems_earned_run = 510;
  const auto lines = game_over_texts(s, 0);
  EXPECT_TRUE(shows(lines, "Tier Multiplier: x2"));
  EXPECT_TRUE(shows(lines, "Bonus Gems: 510"));
}

// Messages 0 and 2 share one text, so the index cannot be recovered from the line.
TEST(game_over_panel, farewell_lines_by_end_message) {
  const char* lines[] = {
      "Your run may have ended\nbut the journey never ends!",
      "You've fallen down hurt\nit's time to get back up!",
      "Your run may have ended\nbut the journey never ends!",
      "Your run has come to an end\nlevel up and try again!",
      "You took your last breath\nuntil you take another one!",
      "You fell, but next time\nyou will be stronger than ever!",
      "Exhausted you kneel down\nyou'll need some rest!",
  };
  for (int i = 0; i < 7; ++i) EXPECT_EQ(farewell_line(i), lines[i]) << i;
}

// Compares how many quads are drawn, not where: fewer at speed 3 means something was left out.
// Speed 5 must match 3, and going back to 2 must restore the count of 2.75, so hiding depends on
// the present speed and does not stick.
TEST(battle_display, attack_buffer_bar_hides_from_speed_three) {
  bare_battle b;
  canvas c(b.tg->assets);
  auto quads_at = [&](double speed) {
    b.tg->store.game_speed = speed;
    // Without clearing, quads from earlier draws would add up and the counts could not be
    // compared.
    c.clear();
    draw_battle_hud(c, *b.h, b.tg->store);
    return c.quad_count();
  };
  const size_t slow = quads_at(2.75), fast = quads_at(3), back = quads_at(2);
  EXPECT_LT(fast, slow);
  EXPECT_EQ(quads_at(5), fast);
  EXPECT_EQ(back, slow);
}

}  // namespace
}  // namespace tamsovar

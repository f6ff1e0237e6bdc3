// The frame clock: the game's pace stays 60 steps a second whatever the display does.
#include <gtest/gtest.h>

#include <vector>

#include "platform/step_clock.h"

namespace tamsovar {
namespace {

int steps_over(step_clock& c, const std::vector<double>& ticks) {
  int n = 0;
  for (double t : ticks) n += c.advance(t);
  return n;
}

std::vector<double> repeat(double seconds, int times) {
  return std::vector<double>(static_cast<size_t>(times), seconds);
}

TEST(step_clock, display_rates_keep_the_games_pace) {
  struct rate_case {
    const char* name;
    double hz;
    int ticks;
    int expected_steps;
  };
  for (const rate_case& r :
       {rate_case{"60 Hz", 60, 600, 600}, rate_case{"120 Hz", 120, 1200, 600}, rate_case{"144 Hz", 144, 1440, 600},
        rate_case{"30 Hz", 30, 300, 600}, rate_case{"75 Hz", 75, 750, 600}}) {
    step_clock c;
    const int n = steps_over(c, repeat(1.0 / r.hz, r.ticks));
    EXPECT_NEAR(n, r.expected_steps, 1) << r.name;
  }
}

TEST(step_clock, a_jittery_display_at_the_games_rate_steps_once_per_tick) {
  step_clock c;
  for (int i = 0; i < 600; ++i) {
    const double jitter = (i % 3 - 1) * 0.0012;  // early, on time, late
    ASSERT_EQ(c.advance(1.0 / 60 + jitter), 1) << "tick " << i;
  }
}

TEST(step_clock, a_stall_catches_up_a_few_steps_and_drops_the_rest) {
  step_clock c;
  EXPECT_EQ(c.advance(5.0), step_clock::max_steps);  // a page hidden for five seconds
  EXPECT_EQ(c.owed(), 0);
  EXPECT_EQ(c.advance(1.0 / 60), 1);  // and then the pace as before
  EXPECT_EQ(c.advance(2.5 / 60), 2);  // a slow frame within reach is made up in full
  EXPECT_EQ(c.advance(0.5 / 60), 1);
}

TEST(step_clock, a_clock_that_stands_still_or_goes_back_owes_nothing) {
  step_clock c;
  EXPECT_EQ(c.advance(0), 0);
  EXPECT_EQ(c.advance(-1), 0);
  EXPECT_EQ(c.owed(), 0);
}

}  // namespace
}  // namespace tamsovar

// Confetti lasts exactly as long as the level-up pause.
#include <gtest/gtest.h>

#include "../run/bare_battle.h"
#include "ui/effects.h"

namespace tamsovar {
namespace {

using testing::bare_battle;

TEST(confetti, falls_while_paused_and_vanishes_the_frame_play_resumes) {
  bare_battle b;
  b.h->game_paused = 1;
  spawn_confetti(*b.tg);
  EXPECT_EQ(b.tg->instances.count<effect_confetti>(), 500);
  b.tg.run(2000);  // long enough for every scrap to pass the bottom and jump back up
  EXPECT_EQ(b.tg->instances.count<effect_confetti>(), 500);
  b.tg->instances.for_each<effect_confetti>([](effect_confetti& c) {
    EXPECT_GT(c.y, -1500);
    EXPECT_LE(c.y, room_height + 3);
  });
  b.h->game_paused = 0;
  b.tg.run(1);
  EXPECT_EQ(b.tg->instances.count<effect_confetti>(), 0);
}

TEST(confetti, none_survives_without_a_stage_controller) {
  bare_battle b;
  b.h->remove();
  spawn_confetti(*b.tg);
  b.tg.run(1);
  EXPECT_EQ(b.tg->instances.count<effect_confetti>(), 0);
}

}  // namespace
}  // namespace tamsovar

namespace tamsovar {
namespace {

// Two heals at one spot in one frame ("4.50" and "30") must not print over each other as
// "4300"; one elsewhere, or one that came later, keeps its own place.
TEST(floating_numbers, those_that_appear_together_at_one_spot_stack_up) {
  testing::bare_battle b;
  auto heal = [&](double x, double amount) {
    auto* h = b.tg->create<show_heal_player>(x, 400);
    h->myNumber = amount;
    return h;
  };
  auto* first = heal(200, 4.5);
  auto* second = heal(204, 30);
  auto* apart = heal(320, 7);
  b.tg.run(1);
  EXPECT_GE(std::abs(first->y - second->y), 16);
  EXPECT_NEAR(first->y, 400, 1);
  EXPECT_NEAR(apart->y, 400, 1);
  auto* later = heal(200, 2);
  b.tg.run(1);
  EXPECT_NEAR(later->y, 400, 1);
}

}  // namespace
}  // namespace tamsovar

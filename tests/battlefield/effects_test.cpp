// Confetti lasts exactly as long as the level-up pause.
#include <gtest/gtest.h>

#include "../run/bare_battle.h"
#include "battlefield/effects.h"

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

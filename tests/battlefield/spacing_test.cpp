#include <gtest/gtest.h>

#include <vector>

#include "battle_fixture.h"

namespace tamsovar {
namespace {

using testing::battlefield;

TEST(spacing, two_enemies_on_one_spot_end_four_widths_apart) {
  battlefield b;
  auto* first = b.make(enemy_goblin, 1000);
  auto* second = b.make(enemy_goblin, 1000);
  EXPECT_EQ(first->x, 1000);
  EXPECT_DOUBLE_EQ(second->x, 1000 + 4 * second->sprite_width());
  // A bat flies above a mushroom and need not make way for it.
  auto* bat = b.make(enemy_bat, 3000);
  auto* mush = b.make(enemy_mushroom, 3000);
  EXPECT_EQ(bat->x, 3000);
  EXPECT_EQ(mush->x, 3000);
}

// The spawn's quick field must land every enemy where the plain walk past all the others does.
TEST(spacing, the_wave_field_places_exactly_as_the_plain_walk) {
  for (auto area : {"Dark Lair", "Cursed Courtyard"}) {
    battlefield quick(7), plain(7);
    for (auto* b : {&quick, &plain}) {
      b->store().current_area = area;
      b->store().current_stage = 90;
      b->store().active_lures = 25;
      b->store().luck = -100;
    }
    quick.spawned_wave();
    // The same lines and the same draws, one enemy at a time with no field.
    for (const wave_line& l : area_wave(area)) {
      const double n = line_count(l, 90, 25);
      for (int i = 0; i < n; ++i)
        spawn_enemy(plain.g(), *l.kind, l.x_from + plain.g().random(l.x_span), battle_ground_y);
    }
    std::vector<double> a, z;
    quick.g().instances.for_each<enemy>([&](enemy& e) { a.push_back(e.x); });
    plain.g().instances.for_each<enemy>([&](enemy& e) { z.push_back(e.x); });
    ASSERT_GT(a.size(), 300u);
    EXPECT_EQ(a, z) << area;
  }
}

}  // namespace
}  // namespace tamsovar

// The game's icon: the Knight on his tile, pixel for pixel at whole multiples of the design,
// averaged (never doubled) at the sizes between.
#include "platform/icon.h"

#include <gtest/gtest.h>

#include <set>

#include "test_support.h"

namespace tamsovar {
namespace {

TEST(icon, whole_multiples_repeat_each_pixel_and_the_sizes_between_are_averaged) {
  const asset_store& a = testing::shared_assets();
  const icon_image one = game_icon(a, 32), two = game_icon(a, 64), mid = game_icon(a, 48);
  ASSERT_EQ(one.argb.size(), 32u * 32u);
  ASSERT_EQ(two.argb.size(), 64u * 64u);
  ASSERT_EQ(mid.argb.size(), 48u * 48u);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(two.argb[y * 64 + x], one.argb[(y / 2) * 32 + x / 2]) << x << "," << y;
  EXPECT_EQ(one.argb[0] >> 24, 0u);  // the corners are cut
  // the Knight's colours stand in the middle of the tile
  const sprite_asset* knight = a.sprite("spr_player_idle");
  ASSERT_NE(knight, nullptr);
  ASSERT_FALSE(knight->regions.empty());
  const atlas_region& r = knight->regions[0];
  const atlas_page& pg = a.pages[r.page];
  std::set<pixel> his, seen;
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x) his.insert(pg.pixels[static_cast<size_t>(r.y + y) * pg.w + r.x + x]);
  for (int y = 8; y < 24; ++y)
    for (int x = 8; x < 24; ++x)
      if (his.count(one.argb[y * 32 + x])) seen.insert(one.argb[y * 32 + x]);
  EXPECT_GE(seen.size(), 4u);
  // 48 sits between: its pixels blend neighbours, so it has colours the design has not
  std::set<pixel> design(one.argb.begin(), one.argb.end());
  int blended = 0;
  for (pixel p : mid.argb) blended += design.count(p) == 0;
  EXPECT_GT(blended, 0);
}

}  // namespace
}  // namespace tamsovar

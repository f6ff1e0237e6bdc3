// The canvas turns only what can be seen into triangles, and keeps its storage between frames.
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <functional>

#include "test_support.h"

namespace tamsovar {
namespace {

TEST(canvas, what_lies_wholly_off_the_screen_is_left_out_and_what_touches_it_stays) {
  canvas c(testing::shared_assets());
  const sprite_asset* s = testing::shared_assets().sprites.front().get();
  struct shape_case {
    const char* what;
    std::function<void(canvas&)> draw;
    size_t quads;
  };
  const shape_case cases[] = {
      {"rect left of the screen", [](canvas& k) { k.rect(-50, 10, -1, 40, c_white); }, 0},
      {"rect ending on the left edge", [](canvas& k) { k.rect(-50, 10, 0, 40, c_white); }, 0},
      {"rect across the left edge", [](canvas& k) { k.rect(-50, 10, 1, 40, c_white); }, 1},
      {"rect below the screen", [](canvas& k) { k.rect(10, 800, 40, 900, c_white); }, 0},
      {"rect right of the screen", [](canvas& k) { k.rect(480, 10, 500, 40, c_white); }, 0},
      {"disc far right", [](canvas& k) { k.disc(600, 300, 20, c_white, c_black); }, 0},
      {"disc reaching in", [](canvas& k) { k.disc(495, 300, 20, c_white, c_black); }, 1},
      {"sprite far left", [s](canvas& k) { k.sprite(s, 0, -1000, 300); }, 0},
      {"sprite in the middle", [s](canvas& k) { k.sprite(s, 0, 240, 400); }, 1},
      {"text above the screen", [](canvas& k) { k.text(10, -100, "Hi"); }, 0},
  };
  for (const auto& t : cases) {
    c.clear();
    t.draw(c);
    EXPECT_EQ(c.quad_count(), t.quads) << t.what;
    size_t vertices = 0;
    for (const auto& b : c.batches()) vertices += b.vertices.size();
    EXPECT_EQ(vertices > 0, t.quads > 0) << t.what;
  }
}

TEST(canvas, a_left_out_quad_leaves_the_previous_one_as_it_was) {
  canvas c(testing::shared_assets());
  c.gradient_h(10, 10, 50, 50, 0x112233, 0x445566);
  c.gradient_h(-100, 10, -50, 50, 0xaaaaaa, 0xbbbbbb);  // off the screen: nothing to recolour
  ASSERT_EQ(c.quad_count(), 1u);
  const auto& v = c.batches().back().vertices;
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[1].r, 0x44);  // the right edge keeps its own colour
  EXPECT_EQ(v[0].r, 0x11);
  // A turned sprite is culled by where it ends up, not where it started.
  const sprite_asset* s = testing::shared_assets().sprites.front().get();
  c.clear();
  c.sprite(s, 0, 240, 400, 1, 1, 90);
  EXPECT_EQ(c.quad_count(), 1u);
}

TEST(canvas, clearing_keeps_the_batches_storage_for_the_next_frame) {
  canvas c(testing::shared_assets());
  for (int i = 0; i < 200; ++i) c.rect(i, 10, i + 2, 20, c_white);
  ASSERT_EQ(c.batches().size(), 1u);
  const vertex* before = c.batches()[0].vertices.data();
  c.clear();
  EXPECT_TRUE(c.batches().empty());
  EXPECT_EQ(c.quad_count(), 0u);
  c.rect(1, 1, 5, 5, c_white);
  ASSERT_EQ(c.batches().size(), 1u);
  EXPECT_EQ(c.batches()[0].vertices.data(), before);
  EXPECT_EQ(c.batches()[0].vertices.size(), 4u);
}

TEST(canvas, the_fingerprint_tells_a_changed_picture_from_the_same_one) {
  canvas c(testing::shared_assets());
  auto draw = [&](colour col, double x) {
    c.clear();
    c.rect(x, 10, x + 20, 30, col);
    c.text(40, 40, "Tap to begin");
    return c.fingerprint();
  };
  const uint64_t first = draw(0x336699, 10);
  EXPECT_EQ(draw(0x336699, 10), first);
  EXPECT_NE(draw(0x336698, 10), first);    // one colour a shade off
  EXPECT_NE(draw(0x336699, 10.5), first);  // half a pixel over
  c.clear();
  EXPECT_NE(c.fingerprint(), first);
}

}  // namespace
}  // namespace tamsovar

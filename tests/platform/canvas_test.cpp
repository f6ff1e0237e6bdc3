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

// What the window draws again: the boxes must cover every pixel that can differ, and leave
// out what stood still.
TEST(kept_picture, finds_where_the_next_picture_differs) {
  const asset_store& assets = testing::shared_assets();
  // a still backdrop, a band of text and a small square that moves, fades or multiplies
  auto scene = [&](canvas& c, double sq_x, double sq_alpha, int squares) {
    c.clear();
    c.rect(0, 0, 480, 800, 0x2f6db0);
    text_style centred;
    centred.h = halign::center;
    c.text(240, 340, "Tap to begin", centred);
    for (int i = 0; i < squares; ++i) c.rect(sq_x + i * 40, 100, sq_x + i * 40 + 20, 120, c_white, sq_alpha);
  };
  struct change_case {
    const char* what;
    double x, alpha;
    int squares;
    kept_picture::change expect;
    screen_box must_cover;  // (where a box is expected)
  };
  using ch = kept_picture::change;
  const change_case cases[] = {
      {"the same picture", 50, 1, 1, ch::none, {}},
      {"a quarter pixel over", 50.25f, 1, 1, ch::some, {50, 100, 70.25f, 120}},
      {"a long way over: old and new place", 300, 1, 1, ch::some, {50, 100, 320, 120}},
      {"a shade fainter", 50, 0.99, 1, ch::some, {50, 100, 70, 120}},
      {"one square more", 50, 1, 2, ch::all, {}},
      {"off the screen's edge", -10, 1, 1, ch::some, {0, 100, 70, 120}},
  };
  canvas was(assets), now(assets);
  scene(was, 50, 1, 1);
  for (const change_case& k : cases) {
    SCOPED_TRACE(k.what);
    kept_picture kept;
    std::vector<screen_box> boxes;
    EXPECT_EQ(kept.compare(was.batches(), boxes), ch::all);  // nothing kept yet
    kept.keep(was.batches());
    scene(now, k.x, k.alpha, k.squares);
    ASSERT_EQ(kept.compare(now.batches(), boxes), k.expect);
    if (k.expect != ch::some) continue;
    ASSERT_EQ(boxes.size(), 1u);
    const screen_box& b = boxes[0];
    EXPECT_LE(b.l, k.must_cover.l);
    EXPECT_LE(b.t, k.must_cover.t);
    EXPECT_GE(b.r, k.must_cover.r);
    EXPECT_GE(b.b, k.must_cover.b);
    // the text and the rest of the backdrop are not drawn again
    EXPECT_GT(b.t, 60);
    EXPECT_LT(b.b, 160);
    EXPECT_GE(b.l, 0);
  }
}

TEST(kept_picture, far_apart_changes_keep_boxes_of_their_own_and_a_big_one_draws_all) {
  canvas was(testing::shared_assets()), now(testing::shared_assets());
  auto two = [](canvas& c, double dx, double wide) {
    c.clear();
    c.rect(0, 0, 480, 800, 0x16122a);
    c.rect(10 + dx, 10, 30 + dx, 30, c_white);
    c.rect(400 - dx, 700, 420 - dx + wide, 720, c_white);
  };
  two(was, 0, 0);
  kept_picture kept;
  kept.keep(was.batches());
  std::vector<screen_box> boxes;
  two(now, 1, 0);
  ASSERT_EQ(kept.compare(now.batches(), boxes), kept_picture::change::some);
  EXPECT_EQ(boxes.size(), 2u);
  two(now, 1, 400);  // the second square grows over most of the screen's width ...
  now.rect(0, 0, 480, 800, 0x000000, 0.5);
  was.rect(0, 0, 480, 800, 0x000000, 0.4);  // ... and a veil over all of it fades
  kept.keep(was.batches());
  EXPECT_EQ(kept.compare(now.batches(), boxes), kept_picture::change::all);
  kept.forget();
  EXPECT_EQ(kept.compare(was.batches(), boxes), kept_picture::change::all);
}

}  // namespace
}  // namespace tamsovar

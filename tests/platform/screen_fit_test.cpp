// How the picture fills windows of every size, the first window on a few real screens, and the
// window's settings file.
#include "platform/screen_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "test_support.h"

namespace tamsovar {
namespace {

TEST(screen_fit, exact_scales_letterbox_when_they_fill_most_of_the_window_else_the_next_one_up_is_smoothed) {
  struct fit_case {
    int w, h;
    double scale;
    bool smooth;
    int shown_w, shown_h;
  };
  const fit_case cases[] = {
      {480, 800, 1, false, 480, 800},      // the picture's own size
      {550, 918, 1, false, 480, 800},      // first window on a 1920 x 1080 screen
      {734, 1224, 1.5, false, 720, 1200},  // ... on 2560 x 1440: three screen pixels per art pixel
      {391, 652, 1, true, 391, 652},       // ... on 1366 x 768: 0.5 would leave most of it empty
      {1920, 1080, 1.5, true, 648, 1080},  // full screen on 1080 lines: 1.0 fills only 74%
      {3840, 2160, 2.5, false, 1200, 2000},
      {200, 300, 0.5, true, 180, 300},  // smaller than the smallest exact scale
      {960, 800, 1, false, 480, 800},   // a wide window: the height decides
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const screen_fit f = fit_screen(c.w, c.h);
    EXPECT_EQ(f.render_scale, c.scale);
    EXPECT_EQ(f.smooth, c.smooth);
    EXPECT_EQ(f.w, c.shown_w);
    EXPECT_EQ(f.h, c.shown_h);
    EXPECT_EQ(f.x, (c.w - f.w) / 2);
    EXPECT_EQ(f.y, (c.h - f.h) / 2);
    // an exact scale gives every art pixel (2 logical pixels) a whole number of screen pixels
    EXPECT_EQ(std::fmod(f.render_scale * 2, 1.0), 0);
    // drawn at a scale no smaller than shown: smoothing only ever shrinks
    EXPECT_GE(480 * f.render_scale, f.w);
  }
}

TEST(screen_fit, the_first_window_takes_most_of_the_height_and_never_more_than_the_screen) {
  struct size_case {
    int usable_w, usable_h, w, h;
  };
  const size_case cases[] = {
      {1920, 1080, 550, 918}, {2560, 1440, 734, 1224},
      {1366, 768, 391, 652},  {1366, 740, 377, 629},  // a laptop with a panel taking 28 rows
      {400, 1000, 400, 666},                          // a narrow screen: the width decides
      {0, 0, 480, 800},                               // no display to ask
  };
  for (const auto& c : cases) {
    int w = 0, h = 0;
    first_window_size(c.usable_w, c.usable_h, w, h);
    EXPECT_EQ(w, c.w) << c.usable_w << "x" << c.usable_h;
    EXPECT_EQ(h, c.h) << c.usable_w << "x" << c.usable_h;
  }
}

TEST(window_settings, size_and_full_screen_come_back_and_nonsense_is_dropped) {
  testing::temp_dir d;
  EXPECT_EQ(read_window_settings(d.path).w, 0);  // nothing kept yet
  ASSERT_TRUE(write_window_settings(d.path / "deeper", {600, 1000, true}));
  const window_settings s = read_window_settings(d.path / "deeper");
  EXPECT_EQ(s.w, 600);
  EXPECT_EQ(s.h, 1000);
  EXPECT_TRUE(s.fullscreen);
  std::ofstream(d.path / window_settings_file) << "[window]\nwidth=-5\nheight=1e9\nfullscreen=0\n";
  const window_settings bad = read_window_settings(d.path);
  EXPECT_EQ(bad.w, 0);
  EXPECT_EQ(bad.h, 0);
  EXPECT_FALSE(bad.fullscreen);
}

}  // namespace
}  // namespace tamsovar

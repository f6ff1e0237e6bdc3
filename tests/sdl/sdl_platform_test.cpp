// The window's drawing on SDL's offscreen driver (no display needed): a picture drawn again
// only where it changed is the very picture a whole draw gives.
#include "platform/sdl/sdl_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define TAMSOVAR_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAMSOVAR_LEAK_CHECKED 1
#endif
#endif
#if TAMSOVAR_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace tamsovar {
namespace {

TEST(sdl_platform, a_picture_drawn_again_where_it_changed_is_the_picture_drawn_whole) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
#if TAMSOVAR_LEAK_CHECKED
  __lsan::ScopedDisabler gl_driver;  // the GL driver behind the offscreen window keeps what it allocates
#endif
  asset_store assets;
  std::vector<asset_error> faults;
  load_assets(assets, TAMSOVAR_ASSET_DIR, faults);
  ASSERT_TRUE(faults.empty());
  canvas c(assets);  // before open() frees the atlas's pixels: the canvas needs only the layout
  sdl_platform sdl;
  std::string error;
  sdl_platform::options hidden;
  hidden.visible = false;
  ASSERT_TRUE(sdl.open(assets, hidden, error)) << error;
  const sprite_asset* back = assets.sprite("spr_title_backdrop");
  const sprite_asset* logo = assets.sprite("spr_title_logo");
  const sprite_asset* cloud = assets.sprite("spr_clouds");
  ASSERT_TRUE(back && logo && cloud);
  // A slow pulse, a cloud drifting a quarter pixel at a time at three quarters size, text
  // fading in, a disc that grows now and then, under a still veil; and frames that repeat.
  auto scene = [&](int f) {
    c.clear();
    c.sprite(back, 0, 0, 0);
    const double pulse = 1 - 0.003 * (f / 2);
    c.sprite(logo, 0, 240, 210, pulse, pulse);
    c.sprite(cloud, 1, 100 + 0.25 * f, 60, 0.75, 0.75, 0, c_white, 0.4);
    text_style st;
    st.h = halign::center;
    st.shadow = true;
    st.alpha = std::min(1.0, f * 0.1);
    c.text(240, 340, "Tap to begin", st);
    c.disc(400, 600, 20 + f / 5, 0xffe27a, 0xf0b43c, 0.8);
    c.rect(0, 0, 480, 800, 0x000000, 0.3);
  };
  kept_picture kept;
  std::vector<screen_box> boxes;
  int in_part = 0;
  std::vector<uint32_t> part, whole;
  int w = 0, h = 0;
  for (int f = 0; f < 24; ++f) {
    SCOPED_TRACE(f);
    scene(f);
    in_part += f > 0 && kept.compare(c.batches(), boxes) == kept_picture::change::some;
    kept.keep(c.batches());
    sdl.present(c);
    ASSERT_TRUE(sdl.read_pixels(w, h, part));
    EXPECT_EQ(sdl.picture_changed(c), false);
    sdl.redraw_all();
    EXPECT_EQ(sdl.picture_changed(c), true);
    sdl.present(c);
    ASSERT_TRUE(sdl.read_pixels(w, h, whole));
    ASSERT_EQ(part.size(), static_cast<size_t>(w) * h);
    EXPECT_TRUE(part == whole);
    // opaque all over, so the window may copy it without blending
    EXPECT_TRUE(std::all_of(whole.begin(), whole.end(), [](uint32_t px) { return (px >> 24) == 0xff; }));
  }
  EXPECT_GE(in_part, 20);
}

}  // namespace
}  // namespace tamsovar

/*
 * Keeps one line of text with a countdown that step lowers by one a call, and draws it until the
 * count reaches 0.
 */
#include "platform/notices.h"

#include <algorithm>
#include <cmath>

namespace tamsovar {

namespace {
constexpr double band_t = 64, line_h = 13, chars_per_line = 56;
constexpr int fade_frames = 30;
}  // namespace

void notice_board::show(std::string text, int frames) {
  text_ = std::move(text);
  left_ = frames;
}

void notice_board::step() {
  if (left_ > 0) --left_;
}

void notice_board::draw(canvas& c) const {
  if (left_ <= 0) return;
  // Fully opaque down to 30 frames left, then fading: 15 left give 0.5.
  const double a = std::min(1.0, left_ / static_cast<double>(fade_frames));
  // a long line wraps: the band grows with it
  const double lines = std::max(1.0, std::ceil(static_cast<double>(text_.size()) / chars_per_line));
  // Lines are estimated from the byte count: 57 bytes make two, a band 38 high.
  c.rect(0, band_t, 480, band_t + 12 + lines * line_h, 0x16122a, 0.92 * a);
  text_style st;
  st.font = font_id::small;
  st.h = halign::center;
  st.top = 0xffe27a;
  st.bottom = 0xf0b43c;
  st.alpha = a;
  st.wrap = 464;
  c.text(240, band_t + 6, text_, st);
}

}  // namespace tamsovar

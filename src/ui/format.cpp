/*
 * Turns counts and frame durations into short texts and draws text with a drop shadow or a rim.
 * The number and time drawers build their string first and pass it on, and all the shadowed
 * drawing ends in draw_text_color2. The rim drawing makes its own passes. Nothing is kept between
 * calls.
 */
#include "ui/format.h"

#include <cstdio>

namespace tamsovar {

namespace {

constexpr double kilo = 1e3, mega = 1e6, giga = 1e9;

// Strictly more than the threshold, forgiving decimal drift like every compare.
bool above(double n, double t) { return tamsovar::below(t, n); }

std::string with_unit(std::string number, const char* unit) { return number.append(unit); }

}  // namespace

std::string one_decimal_text(double v) {
  // Rounding to whole tenths first lets a carry reach the integer part: 9.96 becomes 100 tenths
  // and prints 10.0. The sign is printed apart because -0.5 is -5 tenths, and -5 / 10 is 0, which
  // would lose the minus.
  const long long tenths = static_cast<long long>(round_num(v * 10));
  const long long mag = tenths < 0 ? -tenths : tenths;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%lld.%lld", tenths < 0 ? "-" : "", mag / 10, mag % 10);
  return buf;
}

std::string calc_number(double n) {
  // The "G" and "M" groups switch to whole units only above 100 of the unit, the "K"
  // group already at 100 of it: 100,000,000 shows 100.0M but 100,000 shows 100K.
  if (above(n, 100 * giga)) return with_unit(number_text(round_num(n / giga)), "G");
  // The tests run from the largest unit down and the first match returns, so their order matters.
  if (reached(n, 10 * giga)) return with_unit(one_decimal_text(n / giga), "G");
  if (reached(n, giga)) return with_unit(number_text(n / giga), "G");
  if (above(n, 100 * mega)) return with_unit(number_text(round_num(n / mega)), "M");
  if (reached(n, 10 * mega)) return with_unit(one_decimal_text(n / mega), "M");
  if (reached(n, mega)) return with_unit(number_text(n / mega), "M");
  if (reached(n, 100 * kilo)) return with_unit(number_text(round_num(n / kilo)), "K");
  if (reached(n, 10 * kilo)) return with_unit(one_decimal_text(n / kilo), "K");
  if (reached(n, kilo)) return with_unit(number_text(n / kilo), "K");
  if (reached(n, 100)) return number_text(round_num(n));
  // Anything under 100 lands here unrounded, negative values included.
  return number_text(n);
}

std::string calc_time(double f) {
  // Frames in each unit at 60 a second: 60 * 60 = 3600 a minute. The largest unit reached is used
  // and rounded, so 7000 frames show 2m, while 3590 frames stay in seconds and show 60.
  constexpr double day = 5184000, hour = 216000, minute = 3600, second = 60;
  if (reached(f, day)) return with_unit(number_text(round_num(f / day)), "d");
  if (reached(f, hour)) return with_unit(number_text(round_num(f / hour)), "h");
  if (reached(f, minute)) return with_unit(number_text(round_num(f / minute)), "m");
  return number_text(round_num(f / second));
}

void draw_text_color2(canvas& c, double x, double y, std::string_view s, colour top, colour bottom, double alpha,
                      colour shadow_top, colour shadow_bottom, double shadow_alpha, text_style st) {
  // The style is a copy, so these changes never reach the caller. Its own shadow is turned off
  // because the first pass below is the shadow.
  st.shadow = false;
  st.top = shadow_top;
  st.bottom = shadow_bottom;
  st.alpha = shadow_alpha;
  c.text(x + 2, y + 2, s, st);
  st.top = top;
  st.bottom = bottom;
  st.alpha = alpha;
  c.text(x, y, s, st);
}

void draw_text_rim(canvas& c, double x, double y, std::string_view s, colour col, text_style st) {
  st.shadow = false;
  st.top = st.bottom = c_black;
  for (double dx : {-1.0, 1.0})
    for (double dy : {-1.0, 1.0}) c.text(x + dx, y + dy, s, st);
  // The coloured text goes last, over the four black copies set one pixel off diagonally.
  st.top = st.bottom = col;
  c.text(x, y, s, st);
}

void draw_text2(canvas& c, double x, double y, std::string_view s, colour col, text_style st) {
  // The style's opacity serves both passes, so text and shadow fade together.
  draw_text_color2(c, x, y, s, col, col, st.alpha, c_black, c_black, st.alpha, st);
}

void draw_number(canvas& c, double x, double y, double n, colour col, text_style st) {
  draw_text2(c, x, y, calc_number(n), col, st);
}

void draw_number_color(canvas& c, double x, double y, double n, colour top, colour bottom, double alpha,
                       colour shadow_top, colour shadow_bottom, double shadow_alpha, text_style st) {
  draw_text_color2(c, x, y, calc_number(n), top, bottom, alpha, shadow_top, shadow_bottom, shadow_alpha, st);
}

void draw_time(canvas& c, double x, double y, double frames, colour col, text_style st) {
  draw_text2(c, x, y, calc_time(frames), col, st);
}

void draw_time_color(canvas& c, double x, double y, double frames, colour top, colour bottom, double alpha,
                     colour shadow_top, colour shadow_bottom, double shadow_alpha, text_style st) {
  draw_text_color2(c, x, y, calc_time(frames), top, bottom, alpha, shadow_top, shadow_bottom, shadow_alpha, st);
}

}  // namespace tamsovar

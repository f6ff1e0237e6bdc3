// The compact texts every screen shows for counts and durations, and the shadowed text
// the game draws them with.
#pragma once

#include <string>
#include <string_view>

#include "platform/canvas.h"
#include "platform/numbers.h"

namespace tamsovar {

// A count in at most four or five characters: 7, 24.50, 150, 1.20K, 18.0K, 100K, 4.21M, 1G.
std::string calc_number(double n);
// A duration given in frames (60 a second): 58, 5m, 1h, 1d.
std::string calc_time(double frames);
// The value with exactly one decimal (100.0).
std::string one_decimal_text(double v);

// The text in black 2 px right of and below the point, then in the colour at the point.
// `st` carries the font and alignment; its colours and shadow are replaced.
void draw_text2(canvas& c, double x, double y, std::string_view s, colour col, text_style st = {});
// The same with vertical gradients; the shadow, drawn first at +2, +2, has its own
// gradient and opacity.
void draw_text_color2(canvas& c, double x, double y, std::string_view s, colour top, colour bottom, double alpha,
                      colour shadow_top, colour shadow_bottom, double shadow_alpha, text_style st = {});
// The text with a dark rim one pixel round every stroke, for small type on button faces:
// a drop shadow leaves white and yellow unreadable on the light faces (the yellow scheme).
void draw_text_rim(canvas& c, double x, double y, std::string_view s, colour col, text_style st = {});
void draw_number(canvas& c, double x, double y, double n, colour col, text_style st = {});
void draw_number_color(canvas& c, double x, double y, double n, colour top, colour bottom, double alpha,
                       colour shadow_top, colour shadow_bottom, double shadow_alpha, text_style st = {});
void draw_time(canvas& c, double x, double y, double frames, colour col, text_style st = {});
void draw_time_color(canvas& c, double x, double y, double frames, colour top, colour bottom, double alpha,
                     colour shadow_top, colour shadow_bottom, double shadow_alpha, text_style st = {});

}  // namespace tamsovar

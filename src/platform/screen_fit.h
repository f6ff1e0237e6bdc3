// How the 480 x 800 picture fills a window of any size, and the desktop window's first size
// and remembered settings. No display needed: the desktop backend asks, tests check.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tamsovar {

// One art pixel is 2 x 2 logical pixels, so a scale that is a whole multiple of one half
// gives every art pixel a whole number of screen pixels.
constexpr double exact_scale_step = 0.5;
// An exact scale is shown as it is (letterboxed) when it fills at least this share of what
// the window could hold; below it the picture fills the window, scaled smoothly.
constexpr double exact_fill_share = 0.85;

struct screen_fit {
  double render_scale = 1;             // the picture is drawn at this exact scale ...
  bool smooth = false;                 // ... then, if set, filtered down to the shown size
  int x = 0, y = 0, w = 480, h = 800;  // where it is shown in the window, in pixels
};

// The largest exact scale that fills most of a window of out_w x out_h pixels, centred;
// otherwise the next exact scale up, filtered down to fill the window (sharp bilinear).
screen_fit fit_screen(int out_w, int out_h);

// The first window on a desktop whose usable area is usable_w x usable_h: about 85% of the
// height at the portrait aspect, never larger than the area.
void first_window_size(int usable_w, int usable_h, int& w, int& h);

// The window's size and full-screen state, kept between starts in a small file of its own
// beside the save (never in the save).
struct window_settings {
  int w = 0, h = 0;  // 0: none kept yet
  bool fullscreen = false;
};
inline constexpr const char* window_settings_file = "window.ini";
window_settings read_window_settings(const std::filesystem::path& dir);
bool write_window_settings(const std::filesystem::path& dir, const window_settings& s);
// The settings a file's text holds: a size from a damaged or foreign file is dropped.
window_settings window_settings_from_text(std::string_view text);
// The text of a file with these settings; the other sections of the file's old text stay.
std::string window_settings_text(const window_settings& s, std::string_view old_text = {});

}  // namespace tamsovar

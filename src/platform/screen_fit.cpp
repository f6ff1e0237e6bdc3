/*
 * Works out where and at what scale the 480 x 800 picture sits in a window, picks a first window
 * size, and reads and writes the window's settings. The sizing functions are plain arithmetic on
 * their arguments. The settings functions pair a text conversion through ini_store with a thin
 * wrapper that does the file access.
 */
#include "platform/screen_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/ini_store.h"

namespace tamsovar {

namespace {
constexpr double pic_w = 480, pic_h = 800;
}

screen_fit fit_screen(int out_w, int out_h) {
  screen_fit f;
  if (out_w <= 0 || out_h <= 0) return f;
  const double fit = std::min(out_w / pic_w, out_h / pic_h);
  // The small addend keeps a ratio that rounding left just under a whole step from losing that
  // step.
  const double exact = std::floor(fit / exact_scale_step + 1e-9) * exact_scale_step;
  double shown = fit;
  // A 1080 x 1920 window fits 2.25; exact 2.0 passes 1.9125, giving 960 x 1600 at (60, 160). A 700
  // x 1200 window fits about 1.458; exact 1.0 falls short of 1.24, so it renders at 1.5 and shows
  // 700 x 1167.
  if (exact >= exact_scale_step && exact >= fit * exact_fill_share) {
    f.render_scale = exact;
    shown = exact;
  } else {
    f.render_scale = exact + exact_scale_step;
    f.smooth = true;
  }
  f.w = std::max(1, static_cast<int>(std::lround(pic_w * shown)));
  f.h = std::max(1, static_cast<int>(std::lround(pic_h * shown)));
  f.w = std::min(f.w, out_w);
  f.h = std::min(f.h, out_h);
  f.x = (out_w - f.w) / 2;
  f.y = (out_h - f.h) / 2;
  return f;
}

void first_window_size(int usable_w, int usable_h, int& w, int& h) {
  if (usable_w <= 0 || usable_h <= 0) {
    w = static_cast<int>(pic_w);
    h = static_cast<int>(pic_h);
    return;
  }
  // A usable height of 1000 gives 510 x 850; if only 400 is usable across, it becomes 400 x 666.
  double hh = std::floor(usable_h * 0.85);
  double ww = std::floor(hh * pic_w / pic_h);
  if (ww > usable_w) {  // a narrow, tall screen: the width decides
    ww = usable_w;
    hh = std::floor(ww * pic_h / pic_w);
  }
  w = std::max(1, static_cast<int>(ww));
  h = std::max(1, static_cast<int>(hh));
}

window_settings read_window_settings(const std::filesystem::path& dir) {
  std::string bytes;
  if (read_file_whole(dir / window_settings_file, ini_store::max_file_bytes, bytes) != read_status::ok) return {};
  return window_settings_from_text(bytes);
}

window_settings window_settings_from_text(std::string_view text) {
  ini_store ini;
  ini.parse(text);
  window_settings s;
  // A missing size reads as 0, fails the range check below and leaves both fields at 0.
  const double w = ini.read_real("window", "width", 0), h = ini.read_real("window", "height", 0);
  // a size from a damaged or foreign file is dropped, not obeyed
  if (w >= 100 && h >= 100 && w <= 16384 && h <= 16384) {
    s.w = static_cast<int>(w);
    s.h = static_cast<int>(h);
  }
  s.fullscreen = ini.read_real("window", "fullscreen", 0) > 0.5;
  return s;
}

std::string window_settings_text(const window_settings& s, std::string_view old_text) {
  ini_store ini;
  // the file also keeps the game's other settings of this machine (the feel section): they stay
  ini.parse(old_text);
  ini.write_real("window", "width", s.w);
  ini.write_real("window", "height", s.h);
  ini.write_real("window", "fullscreen", s.fullscreen ? 1 : 0);
  return ini.text();
}

bool write_window_settings(const std::filesystem::path& dir, const window_settings& s) {
  std::string old;
  // The write replaces the whole file, so its old text has to be read first.
  read_file_whole(dir / window_settings_file, ini_store::max_file_bytes, old);  // none: ""
  return write_file_atomically(dir / window_settings_file, window_settings_text(s, old));
}

}  // namespace tamsovar

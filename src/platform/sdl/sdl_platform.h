// The desktop backend: a resizable window (or SDL's offscreen driver for shots) that fits the
// screen and remembers its size and full-screen state, the renderer that draws the canvas's
// batches into it with even pixels (see platform/screen_fit.h), mouse, touch and keyboard
// input (F11 and Alt+Enter switch full screen), the link opener, the clipboard, and PNG shots.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/canvas.h"
#include "platform/input.h"
#include "platform/services.h"

namespace tamsovar {

class sdl_platform {
 public:
  struct options {
    bool visible = true;  // false: offscreen, for shots with no display
    // where the window's settings file lives (beside the save); empty: none is kept
    std::filesystem::path settings_dir;
  };
  sdl_platform();
  ~sdl_platform();
  // Opens the window and renderer and uploads the atlas (its glyphs included);
  // the atlas's pixels are then freed, the GPU holds them.
  bool open(asset_store& assets, const options& opt, std::string& error);
  // Gathers input since the last call, in logical coordinates. False once the window closed.
  bool poll(std::vector<input_event>& out);
  // Draws a frame's batches and shows it; a canvas that gathered the very same picture as the
  // last one drawn is shown again without being drawn.
  void present(const canvas& c);
  // Whether present(c) would draw anything anew (what a loop can ask before it does).
  bool picture_changed(const canvas& c) const;
  // The next present draws the whole picture, as if nothing were kept.
  void redraw_all();
  // The last presented frame as drawn before it was fitted to the window: its width and
  // height, and ARGB pixels row by row.
  bool read_pixels(int& w, int& h, std::vector<uint32_t>& argb);
  // Writes the last presented frame as PNG, as drawn before it was fitted to the window
  // (480 x 800 offscreen).
  bool save_png(const std::string& path, std::string& error);
  int last_draw_calls() const;
  link_opener& links();
  clipboard_service& clipboard();

 private:
  void show_target();  // the logical screen, letterboxed into the window, shown
  struct impl;
  std::unique_ptr<impl> p_;
};

}  // namespace tamsovar

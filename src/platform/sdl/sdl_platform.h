// The desktop backend: a resizable window (or SDL's offscreen driver for shots), the
// renderer that draws the canvas's batches letterboxed into it, mouse, touch and keyboard
// input, the link opener, and PNG shots.
#pragma once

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
    int window_w = 480, window_h = 800;
  };
  sdl_platform();
  ~sdl_platform();
  // Opens the window and renderer and uploads the atlas (with the font rasterised into it);
  // the atlas's pixels are then freed, the GPU holds them.
  bool open(asset_store& assets, const options& opt, std::string& error);
  // Gathers input since the last call, in logical coordinates. False once the window closed.
  bool poll(std::vector<input_event>& out);
  // Draws a frame's batches and shows it; a canvas that gathered the very same picture as the
  // last one drawn is shown again without being drawn.
  void present(const canvas& c);
  // Whether present(c) would draw anything anew (what a loop can ask before it does).
  bool picture_changed(const canvas& c) const;
  // Writes the last presented frame, 480 x 800, as PNG.
  bool save_png(const std::string& path, std::string& error);
  int last_draw_calls() const;
  link_opener& links();

 private:
  void show_target();  // the logical screen, letterboxed into the window, shown
  struct impl;
  std::unique_ptr<impl> p_;
};

}  // namespace tamsovar

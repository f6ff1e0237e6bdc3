// The desktop backend: a resizable window (or SDL's offscreen driver for shots), the
// renderer that draws the canvas's batches letterboxed into it, mouse, touch and keyboard
// input, the link opener, the clipboard, and PNG shots.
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
  // Opens the window and renderer and uploads the atlas (with the font rasterised into it).
  bool open(const asset_store& assets, const options& opt, std::string& error);
  // Gathers input since the last call, in logical coordinates. False once the window closed.
  bool poll(std::vector<input_event>& out);
  // Draws a frame's batches and shows it.
  void present(const canvas& c);
  // Writes the last presented frame, 480 x 800, as PNG.
  bool save_png(const std::string& path, std::string& error);
  int last_draw_calls() const;
  link_opener& links();
  clipboard_service& clipboard();

 private:
  struct impl;
  std::unique_ptr<impl> p_;
};

}  // namespace tamsovar

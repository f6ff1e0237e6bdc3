// Small notices over the game: one line at the top of the screen for a few seconds, such as
// a save that could not be written. They take no taps and never stop play.
#pragma once

#include <string>

#include "platform/canvas.h"

namespace tamsovar {

class notice_board {
 public:
  static constexpr int shown_frames = 300;  // five seconds
  // Shows the line, replacing the one shown.
  void show(std::string text, int frames = shown_frames);
  void step();
  void draw(canvas& c) const;
  const std::string& text() const { return text_; }
  bool showing() const { return left_ > 0; }

 private:
  std::string text_;
  int left_ = 0;
};

}  // namespace tamsovar

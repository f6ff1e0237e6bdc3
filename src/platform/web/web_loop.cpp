#include <emscripten.h>

#include "platform/main_loop.h"

namespace tamsovar {
namespace {

struct loop_state {
  const std::function<bool(double)>* tick = nullptr;
  double last_ms = 0;
};
loop_state loop;

void animation_frame() {
  const double now = emscripten_get_now();
  const double seconds = (now - loop.last_ms) / 1000;
  loop.last_ms = now;
  if (!(*loop.tick)(seconds)) emscripten_cancel_main_loop();
}

}  // namespace

// The browser's animation frames drive the loop. main() never returns from here: its stack
// (the game and everything the tick reaches) stays alive while the page runs.
void run_display_loop(const std::function<bool(double)>& tick) {
  loop.tick = &tick;
  loop.last_ms = emscripten_get_now();
  emscripten_set_main_loop(animation_frame, 0, 1);
}

}  // namespace tamsovar

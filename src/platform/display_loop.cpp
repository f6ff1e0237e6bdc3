#include <chrono>
#include <thread>

#include "platform/main_loop.h"
#include "platform/step_clock.h"

namespace tamsovar {

// The desktop window draws at most 60 times a second: each pass sleeps until the next
// sixtieth, so an idle game does not spin a core. The step clock keeps the game's pace.
void run_display_loop(const std::function<bool(double)>& tick) {
  using clock = std::chrono::steady_clock;
  const auto period =
      std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(step_clock::step_seconds));
  auto last = clock::now();
  auto next = last;
  for (;;) {
    const auto now = clock::now();
    if (!tick(std::chrono::duration<double>(now - last).count())) return;
    last = now;
    next += period;
    const auto after = clock::now();
    if (next > after) std::this_thread::sleep_until(next);
    else if (after - next > std::chrono::milliseconds(250))
      next = after;  // a stall: start the pace afresh
  }
}

}  // namespace tamsovar

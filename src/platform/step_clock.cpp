#include "platform/step_clock.h"

#include <cmath>

namespace tamsovar {

int step_clock::advance(double seconds) {
  if (!(seconds > 0)) return 0;  // a clock that stood still or went back owes nothing
  owed_ += seconds;
  int steps = static_cast<int>(std::floor((owed_ + slack_seconds) / step_seconds));
  if (steps > max_steps) {
    owed_ = 0;
    return max_steps;
  }
  owed_ -= steps * step_seconds;
  return steps;
}

}  // namespace tamsovar

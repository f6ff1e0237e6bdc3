// The one frame clock: the game steps at a fixed 60 per second whatever rate the display
// ticks at. Each tick adds the real time since the last; whole steps come out, the rest waits
// for the next tick. A 120 Hz display steps every other tick; a slow tick catches up a few
// steps and drops the rest, so a stall never snowballs into ever longer catch-ups.
#pragma once

namespace tamsovar {

class step_clock {
 public:
  static constexpr double step_seconds = 1.0 / 60;
  // More than this many steps owed at once (a stall, a hidden page) is dropped.
  static constexpr int max_steps = 4;
  // A tick that falls this close before a step's end counts as reaching it: a display at
  // the game's own rate wakes a hair early or late, and must still give one step a tick.
  static constexpr double slack_seconds = 0.002;

  // Seconds since the last tick in; the number of steps to run now out.
  int advance(double seconds);
  double owed() const { return owed_; }

 private:
  double owed_ = 0;
};

}  // namespace tamsovar

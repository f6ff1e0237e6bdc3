// The game's one source of randomness. Seeded from the clock by the game-start sequence,
// by tests and replays with a fixed seed; nothing else in the game may roll dice.
#pragma once

#include <cstdint>

namespace tamsovar {

class random_source {
 public:
  explicit random_source(uint64_t seed = 1) { set_seed(seed); }
  void set_seed(uint64_t seed);
  uint64_t seed() const { return seed_; }

  // A uniform real in [0, n).
  double random(double n) { return next_unit() * n; }
  // A uniform real in [a, b).
  double range(double a, double b) { return a + next_unit() * (b - a); }
  // A random count below n: a uniform real in [0, n) cut to a whole number.
  int below(double n) { return static_cast<int>(random(n)); }
  // A chance in percent succeeds when it is greater than a roll in [0, 100).
  bool chance(double percent) { return percent > random(100); }

 private:
  // Drawn many times a frame (the level-up's confetti alone draws 1,500): kept in the header
  // so that every draw is inlined.
  double next_unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  // xoshiro256**: fast, and the same sequence on every platform for a given seed.
  uint64_t next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
  }
  static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t seed_ = 1;
  uint64_t s_[4] = {};
};

}  // namespace tamsovar

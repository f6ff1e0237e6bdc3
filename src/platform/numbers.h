// The numeric conventions every kind shares: truthiness, the tolerance compare and the one
// rounding rule. Everything in the game is a double.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace tamsovar {

constexpr double tolerance = 0.00001;

// A number used as a condition counts as true above 0.5.
constexpr bool truthy(double v) { return v > 0.5; }

// Equal within the tolerance, so 150 steps of 0.1 reach 15.
inline bool near(double a, double b) { return std::fabs(a - b) < tolerance; }
// a >= b, forgiving the drift of repeated decimal steps. Written so that equal passes at
// every size: at 2e11 a step of the tolerance is lost in rounding, b - tolerance is b itself.
inline bool reached(double a, double b) { return a >= b || b - a < tolerance; }
// a < b by at least the tolerance: not reached.
inline bool below(double a, double b) { return !reached(a, b); }

// A double's bits, for "unchanged to the last bit" tests of the kept answers (the browser
// build's library has no std::bit_cast).
inline uint64_t bits_of(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// The one rounding rule: nearest whole number, exact halves away from zero.
inline double round_num(double v) { return std::round(v); }

// Whole values without a decimal point, anything else with exactly two decimals
// (1.25 -> "1.25", 1.5 -> "1.50"). Used wherever a number is joined to a text.
std::string number_text(double v);

}  // namespace tamsovar

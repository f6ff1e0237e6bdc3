#include "platform/numbers.h"

#include <cstdio>
#include <cstdlib>

namespace tamsovar {

std::string number_text(double v) {
  if (!std::isfinite(v)) return "0";
  char buf[64];
  const double whole = round_num(v);
  if (near(v, whole) || std::fabs(v) >= 1e15) {
    // "-0" would read as a fault; a whole zero is "0" whatever its sign.
    std::snprintf(buf, sizeof buf, "%.0f", whole == 0 ? 0.0 : whole);
    return buf;
  }
  // Two decimals by the one rounding rule, not printf's own tie-breaking.
  const long long cents = static_cast<long long>(round_num(v * 100));
  const long long mag = std::llabs(cents);
  std::snprintf(buf, sizeof buf, "%s%lld.%02lld", cents < 0 ? "-" : "", mag / 100, mag % 100);
  return buf;
}

}  // namespace tamsovar

#include "platform/numbers.h"

#include <cstdio>

namespace tamsovar {

std::string number_text(double v) {
  if (!std::isfinite(v)) return "0";
  char buf[64];
  if (near(v, std::round(v)) && std::fabs(v) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", std::round(v) == 0 ? 0.0 : std::round(v));
  } else {
    std::snprintf(buf, sizeof buf, "%.2f", v);
  }
  return buf;
}

}  // namespace tamsovar

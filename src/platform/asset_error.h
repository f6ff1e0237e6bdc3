#pragma once

#include <string>

namespace tamsovar {

// A fault found while loading content: which file, which line (0 when not tied to a line).
struct asset_error {
  std::string file;
  int line = 0;
  std::string message;
};

}  // namespace tamsovar

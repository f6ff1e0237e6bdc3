// The input-file parser under any bytes: it either takes the file or names the line at fault,
// and never crashes, hangs or reads out of bounds.
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  tamsovar::input_script script;
  std::string error;
  if (tamsovar::parse_input_script(in, script, error)) {
    std::ostringstream out;
    for (auto& [frame, events] : script.by_frame)
      for (auto& e : events) tamsovar::write_input_event(out, frame, e);
  }
  return 0;
}

// The sound and music score parser under any bytes: faults are reported, never crashes.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/synth/score_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<tamsovar::asset_error> errors;
  auto scores = tamsovar::synth::parse_scores(std::string_view(reinterpret_cast<const char*>(data), size),
                                              "fuzz.snd", errors);
  (void)scores;
  return 0;
}

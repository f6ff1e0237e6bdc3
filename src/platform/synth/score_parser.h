// Reads the sound and music text format (described in assets/sounds/README.md) into scores.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/asset_error.h"
#include "platform/synth/score.h"

namespace tamsovar::synth {

// Every well-formed `sound` and `track` block of one file. A block with a fault is reported
// in `errors` (with `file` and its line) and left out; the rest of the file still loads.
std::vector<score> parse_scores(std::string_view text, const std::string& file, std::vector<asset_error>& errors);

// Frequency of a note name such as A4, C#5 or Bb2 (A4 = 440 Hz); false if it is none.
bool note_frequency(std::string_view name, double& hz);

}  // namespace tamsovar::synth

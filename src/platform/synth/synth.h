// The synthesizer: renders a score to PCM. Plain loops over precomputed envelopes, one note at
// a time into a float mix; no allocation per sample and no virtual calls.
#pragma once

#include <vector>

#include "platform/audio.h"
#include "platform/synth/score.h"

namespace tamsovar::synth {

constexpr int sample_rate = 44100;

// The mix in floats before scaling. A loop comes back exactly one period long with the tails
// of its last notes (and its echo) wrapped round onto its start, so its end runs into its start
// as if the song played on. A one-shot runs until its last tail has died away.
std::vector<float> render_mix(const score& s, int rate = sample_rate);

// The song played `passes` times back to back, nothing wrapped: what a listener hears when a
// loop plays on and on. Tests compare a wrapped loop against its middle pass.
std::vector<float> render_passes(const score& s, int passes, int rate = sample_rate);

// The finished clip: the mix scaled so its peak sits at the score's peak level, as 16-bit PCM.
audio_clip render(const score& s, int rate = sample_rate);

}  // namespace tamsovar::synth

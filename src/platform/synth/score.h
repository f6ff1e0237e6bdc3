// A score: what the synthesizer needs to render one sound or track. The text files in
// assets/sounds and assets/music are parsed into these; the synthesizer turns them into PCM.
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"

namespace tamsovar::synth {

enum class wave { square, triangle, saw, sine, noise };

struct instrument {
  std::string name;
  wave shape = wave::square;
  double duty = 0.5;         // square only: the share of a cycle spent high
  double attack = 0.005;     // seconds from silence to full level
  double decay = 0.1;        // seconds to settle (nearly) on the sustain level
  double sustain = 0.7;      // level held while the note is down, 0..1
  double release = 0.05;     // seconds from the level at release to silence
  double volume = 0.5;       // the instrument's share of the mix
  double gate = 1.0;         // share of the written note length that is held (staccato < 1)
  double sweep = 0;          // semitones the pitch glides by ...
  double sweep_time = 0;     // ... over this many seconds from the note's start
  double vibrato_rate = 0;   // Hz
  double vibrato_depth = 0;  // semitones
  double lowpass_from = 0;   // Hz at the note's start, 0 = no lowpass
  double lowpass_to = 0;     // Hz at the note's end
  double highpass = 0;       // Hz, 0 = none
  double pitch = 0;          // Hz played by an `x` hit in a pattern (drums), 0 = none
};

struct note_event {
  double start = 0;    // seconds from the clip's start
  int instrument = 0;  // index into the score's instruments
  double freq = 440;   // Hz
  double length = 0;   // seconds held before the release starts
  double velocity = 1;
};

struct score {
  std::string name;  // sfx_... or bgm_...
  audio_group group = audio_group::effects;
  bool loop = false;
  double length = 0;         // seconds; a loop's period, or 0 for a one-shot that ends with its last tail
  double peak_db = -3;       // the rendered clip is scaled so its peak sits here
  double echo_delay = 0;     // seconds, 0 = no echo
  double echo_feedback = 0;  // 0..1, share fed back into the delay line
  double echo_mix = 0;       // share of the delayed signal added to the dry one
  std::vector<instrument> instruments;
  std::vector<note_event> notes;
};

}  // namespace tamsovar::synth

// The audio service: sound effects and music tracks rendered from assets/ at start, played by
// name. Two groups, effects and music, each with a gain of 0 or 1 reached over 60 ms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamsovar {

enum class audio_group { effects, music };

// One rendered sound or track: mono 16-bit PCM.
struct audio_clip {
  std::string name;  // sfx_... or bgm_...
  audio_group group = audio_group::effects;
  bool loop = false;  // tracks that loop join their end to their start without a step
  int rate = 44100;
  int64_t length = 0;            // samples; known from the score before (or without) rendering them
  std::vector<int16_t> samples;  // empty until rendered
  double seconds() const {
    const auto n = length > 0 ? length : static_cast<int64_t>(samples.size());
    return rate > 0 ? static_cast<double>(n) / rate : 0;
  }
};

class audio_service {
 public:
  virtual ~audio_service() = default;
  // Hands over every clip once, at start ("the two audio groups are loaded").
  virtual void load(const std::vector<audio_clip>& clips) = 0;
  virtual void play(std::string_view name, bool loop = false) = 0;
  virtual bool is_playing(std::string_view name) const = 0;
  virtual void stop(std::string_view name) = 0;
  virtual void stop_all() = 0;
  // gain is 0 or 1; the change is spread over ms milliseconds
  virtual void set_group_gain(audio_group group, double gain, int ms = 60) = 0;
  virtual double group_gain(audio_group group) const = 0;  // the gain last asked for
  // Called once per game frame with the frame's length, so a backend without a clock of
  // its own (headless) can let one-shot sounds run out.
  virtual void advance(double seconds) { (void)seconds; }
};

}  // namespace tamsovar

// Loads every sound (assets/sounds/*.snd) and music track (assets/music/*.mus) and renders
// them, at start, into the clips the audio service plays.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/asset_error.h"
#include "platform/audio.h"
#include "platform/synth/score.h"
#include "platform/synth/synth.h"

namespace tamsovar {

// Every sound and track the game asks for by name; a missing one is a content fault.
std::span<const std::string_view> required_clip_names();

// Parses every score file under assets_dir; faults go to `errors` (file paths relative to
// assets_dir). A name defined twice, or a required name missing, is a fault too.
std::vector<synth::score> load_scores(const std::filesystem::path& assets_dir, std::vector<asset_error>& errors);

// Renders scores to clips, in the order given (several at a time: each is independent).
std::vector<audio_clip> render_clips(const std::vector<synth::score>& scores);

// Each score's clip with its name, group and length but no samples: all a silent run needs.
std::vector<audio_clip> clip_headers(const std::vector<synth::score>& scores);

// Renders the clips a slice at a time on the caller's thread (the browser has no other):
// first what the title plays, then the effects, then the tracks from the longest down, so the
// last float mix held beside the finished clips is a short one.
class clip_loader {
 public:
  explicit clip_loader(std::vector<synth::score> scores);
  bool done() const { return next_ >= order_.size() && !current_; }
  const synth::score* owed(std::string_view name) const;  // not rendered yet, but will be
  // Renders for about `budget` (at least one slice) and hands each finished clip over.
  void run_for(std::chrono::microseconds budget, const std::function<void(audio_clip&&)>& finished);

 private:
  std::vector<synth::score> scores_;
  std::vector<size_t> order_;
  std::vector<bool> owed_;
  size_t next_ = 0;
  std::unique_ptr<synth::clip_render> current_;
  size_t current_index_ = 0;
};

// load_scores then render_clips.
std::vector<audio_clip> load_audio(const std::filesystem::path& assets_dir, std::vector<asset_error>& errors);

}  // namespace tamsovar

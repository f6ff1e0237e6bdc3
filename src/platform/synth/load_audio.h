// Loads every sound (assets/sounds/*.snd) and music track (assets/music/*.mus), and gets
// them ready for the audio service: whole clips, or (clip_loader) effects rendered and tracks
// planned between frames.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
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

// Gets the clips ready a slice at a time on the caller's thread (the browser has no other):
// effects are rendered whole, tracks only planned (synth::clip_plan: a few numbers), since a
// track is rendered while it plays (synth::clip_stream). First what the title plays, then the
// effects, then the tracks from the longest down; a track asked for jumps the queue.
class clip_loader {
 public:
  using clip_done = std::function<void(audio_clip&&)>;
  using plan_done = std::function<void(const synth::score&, synth::clip_plan&&)>;

  explicit clip_loader(std::vector<synth::score> scores);
  ~clip_loader();
  bool done() const { return next_ >= order_.size() && !current_; }
  const synth::score* owed(std::string_view name) const;  // not ready yet, but will be
  const synth::score* find(std::string_view name) const;  // the loader keeps every score
  void hurry(std::string_view name);                      // gets this one ready next
  // Works for about `budget` (at least one slice) and hands each finished clip or plan over.
  void run_for(std::chrono::microseconds budget, const clip_done& clip, const plan_done& plan);

 private:
  struct job;
  std::vector<synth::score> scores_;
  std::vector<size_t> order_;
  std::vector<bool> owed_;
  std::vector<std::unique_ptr<job>> jobs_;  // by score: one started and set aside by hurry()
  size_t next_ = 0;
  std::unique_ptr<job> current_;
  size_t current_index_ = 0;
};

// load_scores then render_clips.
std::vector<audio_clip> load_audio(const std::filesystem::path& assets_dir, std::vector<asset_error>& errors);

}  // namespace tamsovar

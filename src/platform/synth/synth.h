// The synthesizer: renders a score to PCM. Plain loops over precomputed envelopes, one note at
// a time into a float mix; no allocation per sample and no virtual calls.
#pragma once

#include <cstdint>
#include <memory>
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

// How many samples render() gives for this score, found without rendering it.
int64_t rendered_length(const score& s, int rate = sample_rate);

// One render done a slice at a time, with the very samples render() gives. A slice does
// about `work` samples' worth (a note's samples, or samples through an effect), never less
// than one note. The score must outlive the render.
class clip_render {
 public:
  explicit clip_render(const score& s, int rate = sample_rate);
  ~clip_render();
  clip_render(clip_render&&) noexcept;
  clip_render& operator=(clip_render&&) noexcept;

  bool step(int64_t work);  // true once the clip is finished
  bool finished() const;
  bool mix_ready() const;  // the float mix is complete (render_mix's result)
  int64_t length() const { return length_; }
  const score& source() const { return *score_; }
  std::vector<float> take_mix();
  audio_clip take();  // once finished

  struct echo_state;
  struct dc_state;

 private:
  enum class stage;
  void next_stage();
  void run_span(size_t from, size_t count);
  friend std::vector<float> render_mix(const score&, int);

  const score* score_;
  int rate_;
  int64_t length_ = 0;
  stage stage_{};
  size_t pos_ = 0;  // the note, or the sample, the stage has reached
  int pass_ = 0;
  std::vector<float> mix_;
  std::vector<int16_t> samples_;
  float peak_ = 0;
  double gain_ = 0;
  bool mix_only_ = false;  // stops once the float mix is done
  std::unique_ptr<echo_state> echo_;
  std::unique_ptr<dc_state> dc_;
};

// What a clip's render must know before its first sample is final: the gain that puts its peak
// where the score asks, and the echo's and the DC blocker's state where the heard pass of a loop
// begins (a loop is heard as if it had been playing a while). Small: the echo's line at most.
struct tail_notes;
struct clip_plan {
  double gain = 0;
  std::shared_ptr<const tail_notes> tail;  // a loop's notes still sounding at its end, as they stand
  std::vector<float> echo_line;
  size_t echo_pos = 0;
  float dc_in = 0, dc_out = 0;
};

// The pieces both of these share (the notes a block at a time, the wrapped tail, echo, blocker).
struct clip_chain;

// Works a score's plan out a slice at a time, holding a block of samples and never the clip:
// it plays the song through once for each thing it must know (a loop's echo warm-up, its
// blocker's warm-up, the peak). The score must outlive the planner.
class clip_planner {
 public:
  explicit clip_planner(const score& s, int rate = sample_rate);
  ~clip_planner();
  clip_planner(clip_planner&&) noexcept;
  clip_planner& operator=(clip_planner&&) noexcept;
  bool step(int64_t work);  // true once the plan is known
  bool finished() const;
  const score& source() const;
  clip_plan take();  // once finished

 private:
  clip_plan plan_;  // before chain_, which fills plan_.tail as it is made
  std::unique_ptr<clip_chain> chain_;
  int pass_ = 0;  // loops: the echo's warm-up passes, then the blocker's, then the peak's
  float peak_ = 0;
  bool finished_ = false;
};

// Renders a planned score's samples from the first on, a slice at a time, straight into the
// clip's own buffer: the very samples render() gives, so a track can play from the moment its
// first slice is done. The score must outlive the stream.
class clip_stream {
 public:
  clip_stream(const score& s, const clip_plan& plan, int rate = sample_rate);
  ~clip_stream();
  clip_stream(clip_stream&&) noexcept;
  clip_stream& operator=(clip_stream&&) noexcept;
  int64_t length() const;
  int64_t rendered() const;  // samples out[0 .. rendered()) are final
  // Renders about `work` samples' worth (at least one block) into out, which holds length()
  // samples; true once the clip is whole.
  bool step(int16_t* out, int64_t work);
  const score& source() const;

 private:
  std::unique_ptr<clip_chain> chain_;
  double gain_ = 0;
};

}  // namespace tamsovar::synth

// The desktop audio service over SDL2_mixer. The mixer runs in the clips' own format (mono,
// 16-bit, 44.1 kHz; SDL converts for the device), so a clip's samples become its chunk as they
// are: one copy of each. Music plays on one reserved channel, effects on the rest. The two
// groups' gains glide over their fade time, stepped once per frame by advance().
//
// Clips can also arrive as scores (load_later): advance() then gets a few milliseconds of them
// ready each frame, the title's first: effects are rendered whole, tracks only planned. A track
// is rendered when it is asked for, straight into its chunk while it plays (its first quarter
// second at once, the rest within the next frames, far ahead of the music), and its samples are
// let go when another track takes over; it is rendered again if it comes back. So one track's
// samples are held at a time. A track asked for before its plan is known starts as soon as it
// is, and counts as playing meanwhile.
//
// With no audio device (or SDL_AUDIODRIVER pointing nowhere) open() fails and the service
// stays silent but keeps answering, so the game plays on without sound.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/synth/load_audio.h"

struct Mix_Chunk;

namespace tamsovar {

class sdl_audio : public audio_service {
 public:
  sdl_audio() = default;
  ~sdl_audio() override;
  sdl_audio(const sdl_audio&) = delete;
  sdl_audio& operator=(const sdl_audio&) = delete;

  // Opens the audio subsystem and the mixer; false, with the reason, if there is no device.
  bool open(std::string& error);
  bool is_open() const { return open_; }

  void load(const std::vector<audio_clip>& clips) override;
  // Takes one rendered clip over, samples and all.
  void add(audio_clip&& clip);
  // Gets these ready in slices from the next advance() on, clip by clip.
  void load_later(std::vector<synth::score> scores);
  // Plans still to work out, or a playing track still to render.
  bool loading() const { return (loader_ && !loader_->done()) || stream_ != nullptr; }
  // Renders for about this long: what advance() does each frame while clips are owed.
  void load_for(std::chrono::microseconds budget);
  // While held, advance() renders nothing: the start leaves the CPU to the first frame.
  void hold_loading(bool held) { held_ = held; }
  void play(std::string_view name, bool loop = false) override;
  bool is_playing(std::string_view name) const override;
  void stop(std::string_view name) override;
  void stop_all() override;
  void set_group_gain(audio_group group, double gain, int ms = 60) override;
  double group_gain(audio_group group) const override;
  void advance(double seconds) override;

  // The gain applied right now, partway through a fade (group_gain() is where it is going).
  double group_level(audio_group group) const;
  // Samples held for the mixer, every clip's together.
  size_t held_samples() const;
  // The mixer volume (0..128) of the channels of a group; -1 while closed.
  int channel_volume(audio_group group) const;

 private:
  struct clip_chunk {
    audio_group group = audio_group::effects;
    std::vector<int16_t> pcm;  // in the mixer's format; the chunk points into it
    Mix_Chunk* chunk = nullptr;
    bool streamed = false;  // a track rendered from its plan: let go when another takes over
  };
  struct pending_track {
    std::string name;
    bool loop = false;
  };
  struct fade {
    double level = 1;   // applied now
    double target = 1;  // asked for
    double per_second = 0;
  };

  void free_chunks();
  void add_chunk(const std::string& name, clip_chunk&& c);
  bool start_track(std::string_view name);  // renders a planned track's start; false if not planned
  void render_track(std::chrono::microseconds budget);
  std::vector<int16_t> drop_tracks();  // lets every track rendered from its plan go; gives a buffer
  void apply_volume(audio_group group);
  const clip_chunk* find(std::string_view name) const;

  bool open_ = false;
  int channels_ = 0;
  std::map<std::string, clip_chunk, std::less<>> clips_;
  fade fades_[2];
  std::unique_ptr<clip_loader> loader_;
  bool held_ = false;
  std::map<std::string, synth::clip_plan, std::less<>> plans_;
  std::unique_ptr<synth::clip_stream> stream_;  // the track whose samples are still coming
  int16_t* stream_out_ = nullptr;
  size_t longest_track_ = 0;  // samples
  pending_track pending_;     // a track asked for before it was rendered; empty name: none
};

}  // namespace tamsovar

// The desktop audio service over SDL2_mixer. The mixer runs in the clips' own format (mono,
// 16-bit, 44.1 kHz; SDL converts for the device), so a clip's samples become its chunk as they
// are: one copy of each. Music plays on one reserved channel, effects on the rest. The two
// groups' gains glide over their fade time, stepped once per frame by advance().
//
// Clips can also arrive as scores (load_later): advance() then renders a few milliseconds of
// them each frame, the title's first. A track asked for before it is rendered starts as soon
// as it is, and counts as playing meanwhile.
//
// With no audio device (or SDL_AUDIODRIVER pointing nowhere) open() fails and the service
// stays silent but keeps answering, so the game plays on without sound.
#pragma once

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
  // Renders these in slices from the next advance() on, clip by clip, and adds each.
  void load_later(std::vector<synth::score> scores);
  bool loading() const { return loader_ != nullptr; }
  // Renders for about this long: what advance() does each frame while clips are owed.
  void load_for(std::chrono::microseconds budget);
  void play(std::string_view name, bool loop = false) override;
  bool is_playing(std::string_view name) const override;
  void stop(std::string_view name) override;
  void stop_all() override;
  void set_group_gain(audio_group group, double gain, int ms = 60) override;
  double group_gain(audio_group group) const override;
  void advance(double seconds) override;

  // The gain applied right now, partway through a fade (group_gain() is where it is going).
  double group_level(audio_group group) const;
  // The mixer volume (0..128) of the channels of a group; -1 while closed.
  int channel_volume(audio_group group) const;

 private:
  struct clip_chunk {
    audio_group group = audio_group::effects;
    std::vector<int16_t> pcm;  // in the mixer's format; the chunk points into it
    Mix_Chunk* chunk = nullptr;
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
  void apply_volume(audio_group group);
  const clip_chunk* find(std::string_view name) const;

  bool open_ = false;
  int channels_ = 0;
  std::map<std::string, clip_chunk, std::less<>> clips_;
  fade fades_[2];
  std::unique_ptr<clip_loader> loader_;
  pending_track pending_;  // a track asked for before it was rendered; empty name: none
};

}  // namespace tamsovar

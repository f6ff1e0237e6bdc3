// The desktop audio service over SDL2_mixer. Every clip becomes a chunk in the device's
// format at load; music plays on one reserved channel, effects on the rest. The two groups'
// gains glide over their fade time, stepped once per frame by advance().
//
// With no audio device (or SDL_AUDIODRIVER pointing nowhere) open() fails and the service
// stays silent but keeps answering, so the game plays on without sound.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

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
    std::vector<unsigned char> pcm;  // in the device's format; the chunk points into it
    Mix_Chunk* chunk = nullptr;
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
};

}  // namespace tamsovar

#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace tamsovar {
namespace {

constexpr int mixer_rate = 44100;
// Getting owed clips ready takes this much of each frame; more while a track waits for its plan.
constexpr std::chrono::microseconds load_slice{4000};
constexpr std::chrono::microseconds hurried_slice{8000};
// A track starts with this much rendered (about 0.8 ms of work), and each frame's slice then
// renders a second or more of it: the mixer never catches up with the rendering.
constexpr int64_t track_lead = mixer_rate / 4;
constexpr int mixer_channels = 16;  // channel 0 is the music's; the rest carry effects
constexpr int music_channel = 0;
constexpr int effects_tag = 1;
constexpr int music_tag = 2;

int index_of(audio_group g) { return g == audio_group::music ? 1 : 0; }

}  // namespace

sdl_audio::~sdl_audio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  free_chunks();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool sdl_audio::open(std::string& error) {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // No changes allowed: the mixer keeps the clips' format and SDL converts for the device.
  if (Mix_OpenAudioDevice(mixer_rate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  channels_ = Mix_AllocateChannels(mixer_channels);
  Mix_ReserveChannels(1);  // a free-channel search never takes the music's
  Mix_GroupChannel(music_channel, music_tag);
  Mix_GroupChannels(music_channel + 1, channels_ - 1, effects_tag);
  open_ = true;
  apply_volume(audio_group::effects);
  apply_volume(audio_group::music);
  return true;
}

void sdl_audio::free_chunks() {
  stream_.reset();
  stream_out_ = nullptr;
  for (auto& [name, c] : clips_)
    if (c.chunk) Mix_FreeChunk(c.chunk);  // a quick-loaded chunk leaves our buffer alone
  clips_.clear();
}

void sdl_audio::load(const std::vector<audio_clip>& clips) {
  if (!open_) return;
  Mix_HaltChannel(-1);
  free_chunks();
  for (const audio_clip& clip : clips)
    if (!clip.samples.empty()) add(audio_clip(clip));
}

void sdl_audio::add(audio_clip&& clip) {
  if (!open_ || clip.samples.empty()) return;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.rate, format, static_cast<Uint8>(channels), rate) < 0) {
    SDL_Log("audio: cannot convert %s: %s", clip.name.c_str(), SDL_GetError());
    return;
  }
  clip_chunk c;
  c.group = clip.group;
  if (!cvt.needed) {
    c.pcm = std::move(clip.samples);  // already the mixer's format: the clip's buffer is the chunk's
  } else {
    const size_t bytes = clip.samples.size() * sizeof(int16_t);
    cvt.len = static_cast<int>(bytes);
    c.pcm.resize((bytes * static_cast<size_t>(std::max(1, cvt.len_mult)) + 1) / sizeof(int16_t));
    std::memcpy(c.pcm.data(), clip.samples.data(), bytes);
    std::vector<int16_t>().swap(clip.samples);
    cvt.buf = reinterpret_cast<Uint8*>(c.pcm.data());
    if (SDL_ConvertAudio(&cvt) != 0) {
      SDL_Log("audio: cannot convert %s: %s", clip.name.c_str(), SDL_GetError());
      return;
    }
    c.pcm.resize((static_cast<size_t>(cvt.len_cvt) + 1) / sizeof(int16_t));
    c.pcm.shrink_to_fit();
  }
  add_chunk(clip.name, std::move(c));
}

void sdl_audio::add_chunk(const std::string& name, clip_chunk&& c) {
  c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()),
                              static_cast<Uint32>(c.pcm.size() * sizeof(int16_t)));
  if (!c.chunk) return;
  if (auto old = clips_.find(name); old != clips_.end()) {
    if (old->second.pcm.data() == stream_out_) {
      stream_.reset();
      stream_out_ = nullptr;
    }
    Mix_FreeChunk(old->second.chunk);  // halts the channels playing it first
    clips_.erase(old);
  }
  // Moving the vector into the map keeps its buffer, so the chunk still points into it.
  clips_.emplace(name, std::move(c));
  if (!pending_.name.empty() && pending_.name == name) {
    const pending_track track = std::move(pending_);
    pending_ = {};
    play(track.name, track.loop);
  }
}

bool sdl_audio::start_track(std::string_view name) {
  const auto plan = plans_.find(name);
  const synth::score* s = loader_ ? loader_->find(name) : nullptr;
  if (plan == plans_.end() || !s) return false;
  // One track's samples at a time: the one this takes over from is let go (it is rendered
  // again if it comes back), its buffer taken over, already in memory.
  std::vector<int16_t> spare = drop_tracks();
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  if (rate != mixer_rate || format != AUDIO_S16SYS || channels != 1) {
    add(synth::render(*s));  // a mixer in another format takes whole, converted clips
    return find(name) != nullptr;
  }
  auto stream = std::make_unique<synth::clip_stream>(*s, plan->second);
  clip_chunk c;
  c.group = audio_group::music;
  c.streamed = true;
  c.pcm = std::move(spare);
  // Room for the longest track, so the next ones render into the same pages.
  c.pcm.reserve(std::max(longest_track_, static_cast<size_t>(stream->length())));
  c.pcm.assign(static_cast<size_t>(stream->length()), 0);  // silence, should the mixer ever catch up
  if (c.pcm.empty()) return false;
  bool whole = false;
  while (!whole && stream->rendered() < track_lead) whole = stream->step(c.pcm.data(), 1);
  // The mixer reads from the start while the rest is written further on, never where it reads.
  if (!whole) {
    stream_out_ = c.pcm.data();
    stream_ = std::move(stream);
  }
  add_chunk(std::string(name), std::move(c));
  if (find(name)) return true;
  stream_.reset();  // no chunk was made: its buffer goes with c
  stream_out_ = nullptr;
  return false;
}

void sdl_audio::render_track(std::chrono::microseconds budget) {
  if (!stream_) return;
  constexpr int64_t slice = 16384;
  const auto end = std::chrono::steady_clock::now() + budget;
  while (!stream_->step(stream_out_, slice))
    if (std::chrono::steady_clock::now() >= end) return;
  stream_.reset();
  stream_out_ = nullptr;
}

std::vector<int16_t> sdl_audio::drop_tracks() {
  stream_.reset();
  stream_out_ = nullptr;
  std::vector<int16_t> spare;
  for (auto it = clips_.begin(); it != clips_.end();) {
    if (it->second.streamed) {
      Mix_FreeChunk(it->second.chunk);  // halts it first: the mixer no longer reads its samples
      if (it->second.pcm.capacity() > spare.capacity()) spare = std::move(it->second.pcm);
      it = clips_.erase(it);
    } else {
      ++it;
    }
  }
  return spare;
}

void sdl_audio::load_later(std::vector<synth::score> scores) {
  // Tracks rendered from the old scores go with them.
  drop_tracks();
  plans_.clear();
  longest_track_ = 0;
  for (const synth::score& s : scores)
    if (s.group == audio_group::music)
      longest_track_ = std::max(longest_track_, static_cast<size_t>(synth::rendered_length(s)));
  loader_ = std::make_unique<clip_loader>(std::move(scores));
}

void sdl_audio::load_for(std::chrono::microseconds budget) {
  const auto end = std::chrono::steady_clock::now() + budget;
  render_track(budget);  // the playing track first: it stays ahead of the mixer
  if (!loader_ || loader_->done()) return;
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(end - std::chrono::steady_clock::now());
  if (left.count() <= 0) return;
  loader_->run_for(
      left, [this](audio_clip&& clip) { add(std::move(clip)); },
      [this](const synth::score& s, synth::clip_plan&& plan) {
        plans_[s.name] = std::move(plan);
        if (pending_.name == s.name) {
          const pending_track track = std::move(pending_);
          pending_ = {};
          play(track.name, track.loop);
        }
      });
}

const sdl_audio::clip_chunk* sdl_audio::find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

void sdl_audio::play(std::string_view name, bool loop) {
  const clip_chunk* c = open_ ? find(name) : nullptr;
  if (!c && open_ && start_track(name)) c = find(name);
  if (!c) {
    // A track whose plan is still owed plays once it is known; an effect that late would be
    // out of place.
    const synth::score* owed = open_ && loader_ ? loader_->owed(name) : nullptr;
    if (owed && owed->group == audio_group::music) {
      Mix_HaltChannel(music_channel);
      pending_ = {std::string(name), loop};
      loader_->hurry(name);
    }
    return;
  }
  if (c->group == audio_group::music) pending_ = {};
  const int loops = loop ? -1 : 0;
  int channel = -1;
  if (c->group == audio_group::music) {
    // One track at a time: a new one takes over the music channel.
    channel = Mix_PlayChannel(music_channel, c->chunk, loops);
  } else {
    channel = Mix_PlayChannel(-1, c->chunk, loops);
    if (channel < 0) {
      // Every effect channel busy: the oldest effect gives way.
      const int oldest = Mix_GroupOldest(effects_tag);
      if (oldest >= 0) {
        Mix_HaltChannel(oldest);
        channel = Mix_PlayChannel(oldest, c->chunk, loops);
      }
    }
  }
  if (channel >= 0) Mix_Volume(channel, channel_volume(c->group));
}

bool sdl_audio::is_playing(std::string_view name) const {
  if (!pending_.name.empty() && pending_.name == name) return true;
  const clip_chunk* c = open_ ? find(name) : nullptr;
  if (!c) return false;
  for (int ch = 0; ch < channels_; ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == c->chunk) return true;
  return false;
}

void sdl_audio::stop(std::string_view name) {
  if (pending_.name == name) pending_ = {};
  const clip_chunk* c = open_ ? find(name) : nullptr;
  if (!c) return;
  for (int ch = 0; ch < channels_; ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == c->chunk) Mix_HaltChannel(ch);
}

void sdl_audio::stop_all() {
  pending_ = {};
  if (open_) Mix_HaltChannel(-1);
}

void sdl_audio::set_group_gain(audio_group group, double gain, int ms) {
  fade& f = fades_[index_of(group)];
  f.target = std::clamp(gain, 0.0, 1.0);
  if (ms <= 0) {
    f.level = f.target;
    f.per_second = 0;
  } else {
    f.per_second = 1000.0 / ms;  // a full swing, 0 to 1, takes ms milliseconds
  }
  apply_volume(group);
}

double sdl_audio::group_gain(audio_group group) const { return fades_[index_of(group)].target; }

double sdl_audio::group_level(audio_group group) const { return fades_[index_of(group)].level; }

void sdl_audio::advance(double seconds) {
  if (!held_) load_for(pending_.name.empty() ? load_slice : hurried_slice);
  for (audio_group g : {audio_group::effects, audio_group::music}) {
    fade& f = fades_[index_of(g)];
    if (f.level == f.target) continue;
    const double step = f.per_second * seconds;
    f.level = f.level < f.target ? std::min(f.target, f.level + step) : std::max(f.target, f.level - step);
    apply_volume(g);
  }
}

size_t sdl_audio::held_samples() const {
  size_t n = 0;
  for (const auto& [name, c] : clips_) n += c.pcm.size();
  return n;
}

int sdl_audio::channel_volume(audio_group group) const {
  if (!open_) return -1;
  return static_cast<int>(std::lround(fades_[index_of(group)].level * MIX_MAX_VOLUME));
}

void sdl_audio::apply_volume(audio_group group) {
  if (!open_) return;
  const int volume = channel_volume(group);
  if (group == audio_group::music) {
    Mix_Volume(music_channel, volume);
  } else {
    for (int ch = music_channel + 1; ch < channels_; ++ch) Mix_Volume(ch, volume);
  }
}

}  // namespace tamsovar

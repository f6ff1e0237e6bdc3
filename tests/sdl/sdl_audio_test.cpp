// The desktop audio service on SDL's dummy driver (no device needed), and with no driver.
#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "ui/sound_settings.h"

namespace tamsovar {
namespace {

std::vector<audio_clip> clips() {
  auto tone = [](const char* name, audio_group g, bool loop, double seconds) {
    audio_clip c;
    c.name = name;
    c.group = g;
    c.loop = loop;
    c.samples.assign(static_cast<size_t>(seconds * c.rate), 0);
    for (size_t i = 0; i < c.samples.size(); ++i) c.samples[i] = static_cast<int16_t>((i % 100) * 100 - 5000);
    return c;
  };
  return {tone("sfx_click", audio_group::effects, false, 0.05), tone("sfx_long", audio_group::effects, false, 5.0),
          tone("bgm_a", audio_group::music, true, 1.0), tone("bgm_b", audio_group::music, true, 1.0)};
}

struct dummy_driver : ::testing::Test {
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(dummy_driver, plays_loops_and_stops_by_name) {
  sdl_audio audio;
  std::string error;
  ASSERT_TRUE(audio.open(error)) << error;
  audio.load(clips());
  audio.play("sfx_long");
  audio.play("bgm_a", true);
  EXPECT_TRUE(audio.is_playing("sfx_long"));
  EXPECT_TRUE(audio.is_playing("bgm_a"));
  EXPECT_FALSE(audio.is_playing("sfx_click"));
  audio.play("bgm_b", true);  // one track at a time
  EXPECT_FALSE(audio.is_playing("bgm_a"));
  EXPECT_TRUE(audio.is_playing("bgm_b"));
  audio.stop("sfx_long");
  EXPECT_FALSE(audio.is_playing("sfx_long"));
  EXPECT_TRUE(audio.is_playing("bgm_b"));
  audio.play("sfx_click");
  audio.play("sfx_nothing");  // an unknown name plays nothing and breaks nothing
  EXPECT_FALSE(audio.is_playing("sfx_nothing"));
  // A one-shot runs out on its own; the looped track plays on.
  for (int i = 0; i < 100 && audio.is_playing("sfx_click"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(audio.is_playing("sfx_click"));
  EXPECT_TRUE(audio.is_playing("bgm_b"));
  audio.stop_all();
  EXPECT_FALSE(audio.is_playing("bgm_b"));
}

TEST_F(dummy_driver, a_clip_becomes_its_chunk_without_a_copy) {
  sdl_audio audio;
  std::string error;
  ASSERT_TRUE(audio.open(error)) << error;
  std::vector<audio_clip> all = clips();
  audio_clip track = std::move(all[2]);
  const void* samples = track.samples.data();
  audio.add(std::move(track));
  audio.play("bgm_a", true);
  ASSERT_TRUE(audio.is_playing("bgm_a"));
  Mix_Chunk* chunk = Mix_GetChunk(0);
  ASSERT_NE(chunk, nullptr);
  EXPECT_EQ(static_cast<const void*>(chunk->abuf), samples);  // the mixer plays the clip's own buffer
  EXPECT_EQ(chunk->alen, 44100u * sizeof(int16_t));
}

TEST_F(dummy_driver, scores_are_rendered_between_frames_and_an_early_track_starts_once_ready) {
  sdl_audio audio;
  std::string error;
  ASSERT_TRUE(audio.open(error)) << error;
  auto score = [](const char* name, audio_group g, double seconds) {
    synth::score s;
    s.name = name;
    s.group = g;
    s.loop = g == audio_group::music;
    s.length = seconds;
    s.instruments.push_back(synth::instrument{});
    for (double t = 0; t < seconds; t += 0.05) s.notes.push_back(synth::note_event{t, 0, 330.0, 0.04, 1.0});
    return s;
  };
  audio.load_later({score("bgm_title", audio_group::music, 2.0), score("sfx_click", audio_group::effects, 0.1)});
  ASSERT_TRUE(audio.loading());
  audio.play("bgm_title", true);  // asked for before it exists: it counts as playing ...
  audio.play("sfx_click");        // ... while an effect this early is simply missed
  EXPECT_TRUE(audio.is_playing("bgm_title"));
  EXPECT_FALSE(Mix_Playing(0));
  EXPECT_FALSE(audio.is_playing("sfx_click"));
  int frames = 0;
  while (audio.loading() && frames < 10000) {
    audio.advance(1.0 / 60);
    ++frames;
  }
  EXPECT_FALSE(audio.loading());
  EXPECT_TRUE(audio.is_playing("bgm_title"));
  EXPECT_TRUE(Mix_Playing(0));  // ... and really plays once rendered
  EXPECT_FALSE(audio.is_playing("sfx_click"));
  audio.play("sfx_click");
  EXPECT_TRUE(audio.is_playing("sfx_click"));
  // A track stopped before it was ready never starts.
  audio.load_later({score("bgm_boss", audio_group::music, 1.0)});
  audio.play("bgm_boss", true);
  EXPECT_FALSE(audio.is_playing("bgm_title"));  // it gave way to the new one at once
  audio.stop("bgm_boss");
  EXPECT_FALSE(audio.is_playing("bgm_boss"));
  while (audio.loading()) audio.load_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(audio.is_playing("bgm_boss"));
}

TEST_F(dummy_driver, sound_settings_fade_the_groups_over_60_ms) {
  sdl_audio audio;
  std::string error;
  ASSERT_TRUE(audio.open(error)) << error;
  audio.load(clips());
  audio.play("sfx_long");
  audio.play("bgm_a", true);
  EXPECT_EQ(audio.channel_volume(audio_group::effects), 128);
  store_record store;
  store.sfx_volume = 0;
  apply_sound_settings(audio, store);
  EXPECT_EQ(audio.group_gain(audio_group::effects), 0.0);   // asked for at once ...
  EXPECT_EQ(audio.group_level(audio_group::effects), 1.0);  // ... reached over the fade
  audio.advance(0.030);
  EXPECT_NEAR(audio.group_level(audio_group::effects), 0.5, 1e-9);
  EXPECT_EQ(audio.channel_volume(audio_group::effects), 64);
  audio.advance(0.030);
  EXPECT_EQ(audio.group_level(audio_group::effects), 0.0);
  EXPECT_EQ(audio.channel_volume(audio_group::effects), 0);
  EXPECT_EQ(audio.channel_volume(audio_group::music), 128);  // the other group untouched
  // A sound started while its group is silent starts silent.
  audio.play("sfx_click");
  EXPECT_EQ(audio.channel_volume(audio_group::effects), 0);
  store.sfx_volume = 1;
  store.bgm_volume = 0;
  apply_sound_settings(audio, store);
  audio.advance(1.0);
  EXPECT_EQ(audio.group_level(audio_group::effects), 1.0);
  EXPECT_EQ(audio.group_level(audio_group::music), 0.0);
}

synth::score song(const char* name, double seconds, double hz) {
  synth::score s;
  s.name = name;
  s.group = audio_group::music;
  s.loop = true;
  s.length = seconds;
  s.instruments.push_back(synth::instrument{});
  for (double t = 0; t < seconds; t += 0.1) s.notes.push_back(synth::note_event{t, 0, hz + 50 * t, 0.15, 1.0});
  return s;
}

// What the mixer really takes from the music channel's chunk, as it plays.
struct music_tap {
  std::mutex m;
  std::vector<int16_t> got;
  static void take(int, void* stream, int len, void* self) {
    auto* t = static_cast<music_tap*>(self);
    std::lock_guard<std::mutex> lock(t->m);
    const size_t at = t->got.size();
    t->got.resize(at + static_cast<size_t>(len) / sizeof(int16_t));
    std::memcpy(t->got.data() + at, stream, static_cast<size_t>(len));
  }
};

std::vector<int16_t> chunk_samples() {
  const Mix_Chunk* c = Mix_GetChunk(0);
  const auto* p = reinterpret_cast<const int16_t*>(c->abuf);
  return std::vector<int16_t>(p, p + c->alen / sizeof(int16_t));
}

TEST_F(dummy_driver, a_track_plays_at_once_while_the_rest_renders_and_only_one_track_is_held) {
  sdl_audio audio;
  std::string error;
  ASSERT_TRUE(audio.open(error)) << error;
  const synth::score a = song("bgm_a", 1.5, 330), b = song("bgm_b", 1.0, 440);
  synth::score click = song("sfx_click", 0.1, 880);
  click.group = audio_group::effects;
  click.loop = false;
  audio.load_later({a, b, click});
  while (audio.loading()) audio.load_for(std::chrono::milliseconds(50));  // plans known, effects rendered
  const size_t effects = audio.held_samples();
  EXPECT_EQ(effects, synth::render(click).samples.size());  // no track is held before it plays
  const std::vector<int16_t> whole_a = synth::render(a).samples, whole_b = synth::render(b).samples;

  audio.play("bgm_a", true);
  ASSERT_TRUE(Mix_Playing(0));   // at once ...
  EXPECT_TRUE(audio.loading());  // ... while most of it is still to come
  music_tap tap;
  ASSERT_NE(Mix_RegisterEffect(0, music_tap::take, nullptr, &tap), 0);
  std::vector<int16_t> start = chunk_samples();
  ASSERT_EQ(start.size(), whole_a.size());
  EXPECT_TRUE(std::equal(start.begin(), start.begin() + 44100 / 4, whole_a.begin()));
  EXPECT_NE(start, whole_a);
  for (int f = 0; f < 40; ++f) {
    audio.advance(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  EXPECT_FALSE(audio.loading());
  EXPECT_EQ(chunk_samples(), whole_a);
  EXPECT_EQ(audio.held_samples(), effects + whole_a.size());
  {
    // Everything the mixer played was the finished track: it never caught up with the render.
    std::lock_guard<std::mutex> lock(tap.m);
    ASSERT_GT(tap.got.size(), 4096u);
    ASSERT_LT(tap.got.size(), whole_a.size());
    EXPECT_TRUE(std::equal(tap.got.begin(), tap.got.end(), whole_a.begin()));
  }

  audio.play("bgm_b", true);  // takes over: a's samples go
  EXPECT_FALSE(audio.is_playing("bgm_a"));
  EXPECT_TRUE(audio.is_playing("bgm_b"));
  EXPECT_EQ(audio.held_samples(), effects + whole_b.size());
  while (audio.loading()) audio.advance(1.0 / 60);
  EXPECT_EQ(chunk_samples(), whole_b);
  const void* kept = Mix_GetChunk(0)->abuf;
  audio.stop("bgm_b");  // stopped, but nothing else took over: kept for a replay
  audio.play("bgm_b", true);
  EXPECT_EQ(static_cast<const void*>(Mix_GetChunk(0)->abuf), kept);
  EXPECT_FALSE(audio.loading());
  audio.stop_all();
  audio.play("bgm_a", true);  // back again: rendered again, the same samples
  while (audio.loading()) audio.advance(1.0 / 60);
  EXPECT_EQ(chunk_samples(), whole_a);
  EXPECT_EQ(audio.held_samples(), effects + whole_a.size());
}

TEST(sdl_audio_without_device, fails_soft) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  sdl_audio audio;
  std::string error;
  EXPECT_FALSE(audio.open(error));
  EXPECT_FALSE(error.empty());
  audio.load(clips());
  audio.play("bgm_a", true);
  EXPECT_FALSE(audio.is_playing("bgm_a"));
  audio.set_group_gain(audio_group::music, 0, 60);
  audio.advance(0.1);
  EXPECT_EQ(audio.group_gain(audio_group::music), 0.0);
  audio.stop_all();
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace tamsovar

// The desktop audio service on SDL's dummy driver (no device needed), and with no driver.
#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "run/sound_settings.h"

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
  for (int i = 0; i < 100 && audio.is_playing("sfx_click"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(audio.is_playing("sfx_click"));
  EXPECT_TRUE(audio.is_playing("bgm_b"));
  audio.stop_all();
  EXPECT_FALSE(audio.is_playing("bgm_b"));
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
  EXPECT_EQ(audio.group_gain(audio_group::effects), 0.0);  // asked for at once ...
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

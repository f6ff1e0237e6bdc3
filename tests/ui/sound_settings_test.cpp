/*
 * Checks that apply_sound_settings turns the stored effects and music volumes into group gains of
 * exactly 0 or 1, each group following its own setting.
 */
#include "ui/sound_settings.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"

namespace tamsovar {
namespace {

TEST(sound_settings, group_gains_follow_the_switches) {
  struct row {
    double sfx, bgm;
    double effects_gain, music_gain;
  } rows[] = {
      {1, 1, 1, 1}, {0, 1, 0, 1},     {1, 0, 1, 0},
      {0, 0, 0, 0}, {0.7, 0.2, 1, 0},  // a damaged save still gives 0 or 1
  };
  for (const row& r : rows) {
    headless_audio audio;
    // A row that expects 1 begins at 0 and the reverse, so a gain left untouched would fail the
    // row.
    audio.set_group_gain(audio_group::effects, 1 - r.effects_gain, 0);  // start from the other side
    audio.set_group_gain(audio_group::music, 1 - r.music_gain, 0);
    store_record store;
    store.sfx_volume = r.sfx;
    store.bgm_volume = r.bgm;
    apply_sound_settings(audio, store);
    EXPECT_EQ(audio.group_gain(audio_group::effects), r.effects_gain) << r.sfx;
    EXPECT_EQ(audio.group_gain(audio_group::music), r.music_gain) << r.bgm;
  }
}

}  // namespace
}  // namespace tamsovar

/*
 * Turns the stored sound switches into group gains; it keeps no state, so a repeated call sends
 * the same gains.
 */
#include "ui/sound_settings.h"

#include "platform/numbers.h"

namespace tamsovar {

void apply_sound_settings(audio_service& audio, const store_record& store) {
  audio.set_group_gain(audio_group::effects, truthy(store.sfx_volume) ? 1.0 : 0.0, sound_settings_fade_ms);
  audio.set_group_gain(audio_group::music, truthy(store.bgm_volume) ? 1.0 : 0.0, sound_settings_fade_ms);
}

}  // namespace tamsovar

// Applying the sound settings: each audio group's gain follows its switch in the store.
#pragma once

#include "platform/audio.h"
#include "state/store.h"

namespace tamsovar {

// Fade time of a settings change.
constexpr int sound_settings_fade_ms = 60;

// The effects group's gain becomes 1 while `sfx_volume` is on and 0 while it is off, the
// music group's likewise from `bgm_volume`, each over 60 ms. A switch read from a damaged
// save (neither 0 nor 1) counts as on above one half, as every flag does, so a gain is
// never anything but 0 or 1.
void apply_sound_settings(audio_service& audio, const store_record& store);

}  // namespace tamsovar

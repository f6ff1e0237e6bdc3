/*
 * Runs the settings buttons. A press on a toggle plays the click, calls the subclass's flip and
 * then updates the face. Each flip writes its new value to the shared store, and the sound toggles
 * also send it to the audio service. The erase button stays outside this path.
 */
#include "ui/setting_toggles.h"

#include "state/save_file.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "battle/context.h"
#include "ui/sound_settings.h"
#include "state/resets.h"

namespace tamsovar {

void setting_toggle::on_step() {
  button::on_step();
  // Where no hud exists the toggle stays.
  if (auto* h = g.instances.first<hud>(); h && !truthy(h->game_paused)) remove();
}

void setting_toggle::on_press() {
  g.audio.play("sfx_click");
  flip();
  image_index = face_frame();
}

void btn_bgm::on_step() {
  // Set again each step, so a change made elsewhere in the store reaches the label.
  myName = truthy(store.bgm_volume) ? "BGM\n On" : "BGM\n Off";
  setting_toggle::on_step();
}
bool btn_bgm::lit() const { return truthy(store.bgm_volume); }
void btn_bgm::flip() {
  store.bgm_volume = truthy(store.bgm_volume) ? 0 : 1;
  g.audio.set_group_gain(audio_group::music, store.bgm_volume, sound_settings_fade_ms);
  myName = truthy(store.bgm_volume) ? "BGM\n On" : "BGM\n Off";
}

void btn_sfx::on_step() {
  myName = truthy(store.sfx_volume) ? "SFX\n On" : "SFX\n Off";
  setting_toggle::on_step();
}
bool btn_sfx::lit() const { return truthy(store.sfx_volume); }
void btn_sfx::flip() {
  store.sfx_volume = truthy(store.sfx_volume) ? 0 : 1;
  g.audio.set_group_gain(audio_group::effects, store.sfx_volume, sound_settings_fade_ms);
  myName = truthy(store.sfx_volume) ? "SFX\n On" : "SFX\n Off";
}

void btn_set_colorscheme::on_create() {
  setting_toggle::on_create();
  myName = "Color\nScheme";
}
void btn_set_colorscheme::flip() {
  // Below 4 the value is rounded before the step, so 2.2 becomes 3; from 4 up it returns to 1.
  store.color_scheme = store.color_scheme < 4 ? round_num(store.color_scheme) + 1 : 1;
  save_game(g);
}

void btn_healthbars::on_create() {
  setting_toggle::on_create();
  myName = "Show All\nHealthbars";
}
bool btn_healthbars::lit() const { return truthy(store.show_healthbars); }
void btn_healthbars::flip() { store.show_healthbars = truthy(store.show_healthbars) ? 0 : 1; }

void btn_clear_progress::on_create() {
  button::on_create();
  myName = "Erase Progress\n  (Double Tap)";
}

void btn_clear_progress::on_double_tap() {
  g.audio.play("sfx_click");
  reset_progress(store);
  // Saved after the reset, so the file receives the defaults.
  save_game(g);
}

}  // namespace tamsovar

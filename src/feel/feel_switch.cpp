// The reduced-motion switch on the settings screen. It is the layer's, not the game's: no
// instance stands for it, the tap that flips it reaches the game's instances as any tap on
// an empty spot of the screen does, and the setting goes to the window file, never the save.
#include "feel/feel_layer.h"
#include "platform/game.h"
#include "platform/ini_store.h"
#include "platform/screen_fit.h"
#include "state/store.h"
#include "ui/button.h"

namespace tamsovar {

namespace {
button_look switch_look(const game& g, bool on) {
  button_look look;
  look.face = button_face::wide;
  look.frame = on ? g.store.color_scheme : 0;  // lit when on, as the game's own toggles
  look.label = on ? "Reduced Motion\n On" : "Reduced Motion\n Off";
  return look;
}

const sprite_asset* switch_art(const game& g) { return g.assets.sprite(face_sprite(button_face::wide)); }
}  // namespace

std::string feel_settings_text(const feel_settings& s, std::string_view old_text) {
  ini_store ini;
  ini.parse(old_text);
  ini.write_real(feel_section, "reduced_motion", s.reduced_motion ? 1 : 0);
  return ini.text();
}

void keep_feel_settings(game& g, const feel_settings& s) {
  if (g.storage.dir().empty()) return;
  const std::filesystem::path path = g.storage.dir() / window_settings_file;
  std::string old;
  read_file_whole(path, ini_store::max_file_bytes, old);  // none yet: ""
  g.storage.writer().submit(path, feel_settings_text(s, old));
}

void feel_layer::set_reduced_motion(bool on) {
  settings.reduced_motion = on;
  if (!on) return;
  // what is in the air lands now: the counters just tick up to the record
  coins_.clear();
  gold_.in_flight = gems_.in_flight = 0;
  shake_ = shake_x_ = shake_y_ = 0;
}

void feel_layer::press(game& g, double x, double y) {
  if (g.room() != switch_room) return;
  double l, t, r, b;
  button_look_box(switch_art(g), switch_x, switch_y, switch_look(g, settings.reduced_motion), l, t, r, b);
  if (x < l || x >= r || y < t || y >= b) return;
  g.audio.play("sfx_click");
  set_reduced_motion(!settings.reduced_motion);
  keep_feel_settings(g, settings);
}

void feel_layer::draw_switch(game& g, canvas& c) {
  if (g.room() != switch_room) return;
  draw_button_look(c, switch_art(g), switch_x, switch_y, switch_look(g, settings.reduced_motion));
}

}  // namespace tamsovar

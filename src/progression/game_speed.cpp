#include "progression/game_speed.h"

#include "platform/game.h"
#include "platform/numbers.h"
#include "progression/battle_menu.h"
#include "ui/format.h"
#include "state/store.h"

namespace tamsovar {

namespace {
constexpr double long_press = 30;
constexpr colour yellow = 0xfff07a;
}  // namespace

double next_game_speed(double speed, double max_speed) { return below(speed, max_speed) ? speed + 0.25 : 1; }

void btn_gamespeed::on_create() {
  button::on_create();
  set_face(button_face::square);
  depth = -10050;  // in the late pass, over the pause veil
}

void btn_gamespeed::on_tap() {
  if (battle_paused(g)) return;
  store.game_speed = next_game_speed(store.game_speed, store.max_gamespeed);
  g.audio.play("sfx_click");
}

// The engine holds in the press frame too, so 29 frames of holding reach the mark.
void btn_gamespeed::on_hold() {
  hold += 2;
  if (reached(hold, long_press)) {
    hold = 0;
    store.game_speed = store.max_gamespeed;
  }
}

void btn_gamespeed::on_step() {
  step_face_kept();  // nothing else sizes its box
  if (hold > 0) hold -= 1;
}

void btn_gamespeed::on_draw_late(canvas& c) {
  if (battle_over(g)) return;
  draw_face(c);
  text_style st;
  st.font = font_id::small;
  st.h = halign::center;
  st.v = valign::middle;
  // a dark rim round the thin small type, as on every button face: a grey word with a drop
  // shadow faded into the face
  draw_text_rim(c, x, y - 9, "Speed", c_white, st);
  draw_text_rim(c, x, y + 5, "x" + number_text(store.game_speed), yellow, st);
}

void btn_gamespeed::describe(field_sink& out) const {
  button::describe(out);
  out.number("hold", hold);
}

}  // namespace tamsovar

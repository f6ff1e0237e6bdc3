/*
 * Heads the home screen: creation saves the game, restarts the title music and sets a full black
 * cover, which on_step then thins while on_draw shows the logo and figures beneath it.
 */
#include "home/home_banner.h"

#include <algorithm>

#include "home/home_buttons.h"
#include "platform/game.h"
#include "state/save_file.h"
#include "ui/gem_balance.h"

namespace tamsovar {

void title_menu::on_create() {
  fade = 1;
  save_game(g);
  // Must come before the play call, or it would silence the title music too.
  g.audio.stop_all();
  g.audio.play("bgm_title", true);
  set_sprite("spr_title_logo");
  depth = -10;
}

void title_menu::on_step() {
  // From 1, this takes about 40 steps.
  if (fade > 0) fade -= 0.025;
}

void title_menu::on_draw(canvas& c) {
  c.sprite(sprite_index, 0, x, y, 0.8, 0.8);
  text_style st;
  st.font = font_id::small;
  st.h = halign::center;
  // light on the bright sky, with a tight shadow: thin strokes vanish under a wide one
  st.top = 0xf4f1e6;
  st.bottom = 0xc2c7d2;
  st.shadow = true;
  st.shadow_offset = 1;
  c.text(x, y + 34, store.version, st);
  draw_gem_balance(c, g, 468, 26);
  if (const auto* start = g.instances.first<btn_start_run>()) draw_best_stage(c, *start);
}

void title_menu::on_draw_late(canvas& c) {
  if (fade > 0) c.rect(0, 0, room_width, room_height, 0x000000, std::min(1.0, fade));
}

}  // namespace tamsovar

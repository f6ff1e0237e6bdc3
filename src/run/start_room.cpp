/*
 * Paints one still screen: the gradient covers the whole room first, then the title, version and
 * tap line go on top, each centred on x 240.
 */
#include "run/start_room.h"

#include "platform/game.h"

namespace tamsovar {

void start_screen::on_draw(canvas& c) {
  c.gradient(0, 0, room_width, room_height, 0x2f6db0, 0x16122a);
  text_style title;
  title.font = font_id::title;
  title.scale = 2;
  title.h = halign::center;
  title.top = 0xfff07a;
  title.bottom = 0xe6ab2a;
  title.shadow = true;
  title.shadow_offset = 4;
  c.text(240, 260, "TAMSOVAR", title);
  text_style body;
  body.h = halign::center;
  body.shadow = true;
  c.text(240, 420, store.version, body);
  c.text(240, 560, "Tap to begin", body);
}

}  // namespace tamsovar

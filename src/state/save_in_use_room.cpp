/*
 * Registers a room whose creation step places one notice object; that object paints the background
 * and both lines itself, and draws and describes the same message constant.
 */
#include "state/save_in_use_room.h"

#include <string>

#include "platform/game.h"
#include "state/save_lock.h"

namespace tamsovar {

void save_in_use_notice::on_draw(canvas& c) {
  c.gradient(0, 0, room_width, room_height, 0x2f6db0, 0x16122a);
  text_style st;
  st.h = halign::center;
  st.shadow = true;
  st.wrap = 420;
  c.text(room_width / 2, 330, std::string(save_in_use_message), st);
  // Starts from st, so the centring, shadow and 420 wrap carry over; only the font and colours
  // change.
  text_style small = st;
  small.font = font_id::small;
  small.top = 0xf4f1e6;
  small.bottom = 0xc2c7d2;
  c.text(room_width / 2, 420, "Play on in the window that has it, or close that one first and start again.", small);
}

void save_in_use_notice::describe(field_sink& out) const { out.text("message", std::string(save_in_use_message)); }

void add_save_in_use_room(game& g) {
  g.add_room(std::string(save_in_use_room), [](game& gm) { gm.create<save_in_use_notice>(0, 0); });
}

}  // namespace tamsovar

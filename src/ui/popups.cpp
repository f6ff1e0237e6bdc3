#include "ui/popups.h"

#include <algorithm>

#include "platform/game.h"
#include "ui/format.h"

namespace tamsovar {

namespace {
// The reward banner stands in front of the battle display and every button; the status
// words float with the battlefield, under the display.
constexpr double depth_reward = -20000, depth_status = -30;
constexpr colour green = 0x8fcf5a, yellow = 0xfff07a;
constexpr double reward_y = 300;       // the banner's fixed height on the screen ...
constexpr double home_reward_y = 196;  // ... but at home, over the sky: at 300 it hid Start Run
}  // namespace

void show_reward::on_create() {
  depth = depth_reward;
  image_alpha = 1.8;
}

void show_reward::on_step() {
  image_alpha -= 0.01;
  if (image_alpha < 0) remove();
}

void show_reward::on_draw_late(canvas& c) {
  const double a = std::clamp(image_alpha, 0.0, 1.0);
  const double top = g.room() == "rm_menu_home" ? home_reward_y : reward_y;
  // The dim holds at 30% while the banner fades over it.
  c.rect(0, 0, room_width, room_height, c_black, 0.3);
  if (const sprite_asset* chest = g.assets.sprite("spr_chest_endgame"))
    c.sprite(chest, chest->frame_count() - 1, room_width / 2, top - 8, 2, 2, 0, c_white, a);
  text_style st;
  st.font = font_id::large;
  st.h = halign::center;
  st.v = valign::middle;
  const double w = std::max(c.text_width(myReward, st) + 40, 240.0);
  const double x1 = (room_width - w) / 2, y1 = top, y2 = top + 56;
  c.rect(x1, y1, x1 + w, y2, 0x585d6b, a);
  c.frame_rect(x1, y1, x1 + w, y2, 2, 0xf4f1e6, a);
  st.alpha = a;
  st.shadow = true;
  st.shadow_colour = c_black;
  st.shadow_offset = 3;
  st.top = st.bottom = green;
  c.text(room_width / 2, (y1 + y2) / 2, myReward, st);
}

void show_status::on_create() {
  depth = depth_status;
  image_alpha = 5.2;
}

void show_status_long::on_create() {
  show_status::on_create();
  image_alpha = 30.2;
}

void show_status::on_step() {
  y -= 0.3;
  image_alpha -= 0.1;
  if (image_alpha < 0) remove();
}

void show_status::on_draw(canvas& c) {
  text_style st;
  st.h = halign::center;
  st.v = valign::bottom;
  st.alpha = std::clamp(image_alpha, 0.0, 1.0);
  st.shadow = true;
  st.shadow_colour = c_black;
  st.shadow_offset = 1;
  st.top = st.bottom = yellow;
  c.text(inside_screen(c, x, myText, st), y, myText, st);
}

void log_rotate(colour, std::string_view) {}

}  // namespace tamsovar

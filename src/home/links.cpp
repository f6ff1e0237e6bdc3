/*
 * Opens web pages from buttons and shows the rating request. Each button hands a named link
 * constant to g.links.open when tapped, and btn_discord first pays its one gift. The two picture
 * buttons share picture_face, which sets up sprite and tap area, and draw_picture, which falls
 * back to a framed box when the art is missing.
 */
#include "home/links.h"

#include "platform/game.h"
#include "platform/numbers.h"
#include "ui/popups.h"
#include "state/build_settings.h"

namespace tamsovar {

namespace {
constexpr colour yellow = 0xfff07a;

// A picture button: its sprite, centred on (x, y), sized to the picture.
void picture_face(button& b, const char* sprite, double w, double h) {
  b.set_sprite(sprite);
  b.image_speed = 0;
  // With no sprite to take a tap area from, the mask is set by hand, centred to match the box that
  // draw_picture fills.
  if (!b.sprite_index) b.set_mask(-w / 2, -h / 2, w / 2, h / 2);
}

// When the art is missing the picture buttons still show where to tap.
void draw_picture(canvas& c, const button& b, double w, double h, colour fill) {
  if (b.sprite_index) {
    c.sprite(b.sprite_index, 0, b.x, b.y, b.image_xscale, b.image_yscale, 0, b.image_blend, b.image_alpha);
    return;
  }
  c.rect(b.x - w / 2, b.y - h / 2, b.x + w / 2, b.y + h / 2, fill, b.image_alpha);
  c.frame_rect(b.x - w / 2, b.y - h / 2, b.x + w / 2, b.y + h / 2, 2, c_black, b.image_alpha);
}
}  // namespace

const char* const rating_message =
    "Hope you are enjoying Tamsovar so far!\nIf you like the game and would like to leave\nany feedback please "
    "consider leaving a rating.\nIt helps reach more new players!\n\nThanks again for playing!\nP.S. use the code "
    "mossel for some extra Gems!";

void btn_discord::on_create() {
  button::on_create();
  picture_face(*this, "spr_btn_discord", 48, 40);
}

void btn_discord::on_step() {
  button::on_step();
  const std::string hint = label();
  if (hint.empty()) return;
  const double w = face_width(), h = face_height();
  // Estimates the hint's width as characters times cell width, so "+500 Gems!" counts as 10 cells.
  // The 8 is the gap that on_draw leaves before the text, and the two must stay equal.
  const double hint_w = static_cast<double>(hint.size()) * font_info(font_id::main).cell_w;
  set_mask(-w / 2, -h / 2, w / 2 + 8 + hint_w + 6, h / 2);
}

void btn_discord::on_tap() {
  // The flag is set together with the payment, so a later tap goes straight to the link; it also
  // empties label(), which ends the hint.
  if (!truthy(store.bonus_discord)) {
    store.bonus_discord = 1;
    store.gems += discord_bonus_gems;
    g.note_gems("link bonus", discord_bonus_gems);
    g.create<show_reward>(0, 0)->myReward = "Rewarded " + number_text(discord_bonus_gems) + " Gems!";
  }
  g.links.open(link_discord);
}

// The amount is spelled out here, so it must change along with discord_bonus_gems.
std::string btn_discord::label() const { return truthy(store.bonus_discord) ? "" : "+500 Gems!"; }

void btn_discord::on_draw(canvas& c) {
  draw_picture(c, *this, 48, 40, 0x7b4fa4);
  const std::string hint = label();
  if (hint.empty()) return;
  text_style st;
  st.v = valign::middle;
  st.top = st.bottom = yellow;
  st.shadow = true;
  c.text(x + face_width() / 2 + 8, y, hint, st);
}

void btn_quarrowind_ad::on_create() {
  button::on_create();
  if (!reached(store.best_stage, quarrowind_best_stage)) {
    remove();
    // remove() doesn't leave this function, so the return is what skips the picture setup.
    return;
  }
  picture_face(*this, "spr_quarrowind_ad", 200, 80);
}

void btn_quarrowind_ad::on_tap() {
  g.audio.play("sfx_click");
  g.links.open(link_other_game);
}

void btn_quarrowind_ad::on_draw_late(canvas& c) { draw_picture(c, *this, 200, 80, 0x2b8a85); }

void btn_privacypolicy::on_create() {
  button::on_create();
  myName = "Privacy Policy";
}

void btn_privacypolicy::on_tap() {
  g.audio.play("sfx_click");
  g.links.open(link_privacy);
}

void btn_rate::on_create() {
  button::on_create();
  myName = "Rate Game";
}

void btn_rate::on_tap() {
  g.audio.play("sfx_click");
  g.links.open(link_store_page);
}

void show_menu_rate::on_create() {
  menu_screen::on_create();
  show_gems = false;
  // The heading stays empty, so draw_frame puts no title above the message.
  body = rating_message;
}

void show_menu_rate::on_draw(canvas& c) {
  // Draws the frame and message itself, since menu_screen::on_draw would set the body in its own
  // colours and position.
  draw_frame(c);
  text_style st;
  st.h = halign::center;
  st.v = valign::middle;
  st.top = st.bottom = yellow;
  st.shadow = true;
  st.shadow_colour = c_black;
  st.shadow_offset = 2;
  st.line_gap = 6;
  c.text(240, 360, body, st);
}

}  // namespace tamsovar

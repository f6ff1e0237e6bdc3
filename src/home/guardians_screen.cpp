/*
 * Draws the guardian menu and sells guardian levels for keys. build_guardians_menu() makes one
 * button for each row of guardian_table(), giving it a kind of its own, and the button finds its
 * row again from that kind when it is created. Levels and keys live in the store, while the button
 * caches the price of the next level, which purchase() must renew after raising the level.
 */
#include "home/guardians_screen.h"

#include "ui/effect_upgrade.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "progression/guardians.h"
#include "ui/format.h"

namespace tamsovar {

namespace {

constexpr colour white = 0xf4f1e6, yellow = 0xfff07a, locked_tint = 0x34363f;
constexpr double column_x[] = {125, 355};
constexpr double row_top = 150, row_step = 186;
constexpr double picture_feet = 112, button_centre = 146;  // below a row's top

}  // namespace

const kind_info& guardian_menu_kind(const guardian_info& gi) {
  using mb = guardian_menu_button;
  // Must stand in the row order of guardian_table(); the assertion below checks the count but not
  // the order.
  static const kind_info* const kinds[] = {&mb::btn_menu_shiva, &mb::btn_menu_phoenix, &mb::btn_menu_ifrit,
                                           &mb::btn_menu_titan, &mb::btn_menu_djinn,   &mb::btn_menu_bahamut};
  static_assert(std::size(kinds) == guardian_count);
  // The row number comes from the address, so gi must be an element of the table itself and not a
  // copy.
  return *kinds[&gi - guardian_table().data()];
}

void build_guardians_menu(game& g) {
  int i = 0;
  for (const guardian_info& gi : guardian_table()) {
    // Two to a row: i = 3 is row 1 on the right, at x = 355 and y = 150 + 186 + 146 = 482.
    g.instances.create_as<guardian_menu_button>(guardian_menu_kind(gi), column_x[i % 2],
                                                row_top + row_step * (i / 2) + button_centre);
    ++i;
  }
}

void show_menu_guardians::on_create() {
  menu_screen::on_create();
  heading = "Guardians";
  show_gems = false;
  show_keys = false;  // drawn here, beside the key icon
}

void show_menu_guardians::on_draw(canvas& c) {
  draw_frame(c);
  text_style st;
  st.font = font_id::large;
  st.h = halign::right;
  st.v = valign::middle;
  const std::string keys = calc_number(store.have_skullkeys);
  draw_text2(c, 468, 122, keys, white, st);
  if (const sprite_asset* key = g.assets.sprite("spr_icon_key"))
    c.sprite(key, 0, 468 - c.text_width(keys, st) - 8 - key->width() / 2, 122);
}

void guardian_menu_button::on_create() {
  button::on_create();
  // Needs one of the six kinds from guardian_menu_kind(): with another, info stays null and the
  // price below cannot be read.
  for (const guardian_info& gi : guardian_table())
    if (&guardian_menu_kind(gi) == kind) info = &gi;
  price = guardian_price(*info, store.*(info->level));
  repeat = hold_repeat::fast_after_120;
}

bool guardian_menu_button::lit() const { return reached(store.have_skullkeys, price); }

void guardian_menu_button::on_tap() { purchase(); }

void guardian_menu_button::purchase() {
  if (!reached(store.have_skullkeys, price)) return;
  store.have_skullkeys -= price;
  g.note_bought(kind->name, "keys", price);
  store.*(info->level) += 1;
  // After the charge and the note, which both need the old price; a held button then tests the new
  // one.
  price = guardian_price(*info, store.*(info->level));
  flash_over(*this);
}

std::string guardian_menu_button::label() const {
  return std::string(store.*(info->level) > 0 ? "Level Up " : "Unlock ") + info->name;
}

void guardian_menu_button::on_draw(canvas& c) {
  const double level = store.*(info->level);
  // the guardian over its button, a shadow of itself until unlocked
  if (const sprite_asset* pic = g.assets.sprite(info->sprite)) {
    // Works back from the button's centre to the row's top: y = 296 gives 150, and the feet stand
    // at 262.
    const double feet = y - button_centre + picture_feet;
    c.sprite(pic, 0, x, feet, 1, 1, 0, level > 0 ? c_white : locked_tint, 1);
  }
  draw_face(c);
  text_style st;
  st.font = font_id::main;
  st.h = halign::center;
  st.v = valign::middle;
  const double top_line = y - 10, low_line = y + 7;
  draw_text2(c, x, top_line, label(), white, st);
  st.font = font_id::small;
  st.h = halign::left;
  const double left = x - face_width() / 2 + 12, right = x + face_width() / 2 - 12;
  const std::string lv = "Level: ";
  draw_text2(c, left, low_line, lv, white, st);
  draw_text2(c, left + c.text_width(lv, st), low_line, level > 0 ? calc_number(level) : "-", yellow, st);
  st.h = halign::right;
  const std::string cost = calc_number(price);
  draw_text2(c, right, low_line, cost, yellow, st);
  if (const sprite_asset* key = g.assets.sprite("spr_icon_key"))
    c.sprite(key, 0, right - c.text_width(cost, st) - 6 - key->width() / 2, low_line);
}

void guardian_menu_button::describe(field_sink& out) const {
  button::describe(out);
  out.number("price", price);
}

void btn_menu_guardian_default::on_create() {
  button::on_create();
  myName = "Guardian Hidden";
}

}  // namespace tamsovar

/*
 * Draws the menu screens from one shared frame. Each screen's on_create sets heading, body and the
 * show flags, and draw_frame reads them to paint backdrop, panel, topper, title and balance. The
 * base on_draw adds the centred body; screens with lists or pages override it and call draw_frame
 * first, so that their contents land on top of the panel.
 */
#include "home/menu_screen.h"

#include "battlefield/scenery.h"
#include "ui/gem_balance.h"
#include "home/guidebook.h"
#include "platform/game.h"
#include "ui/format.h"

namespace tamsovar {

namespace {
constexpr double title_y = 92;

text_style centred(font_id f = font_id::main) {
  text_style st;
  st.font = f;
  st.h = halign::center;
  st.shadow = true;
  return st;
}

const statistics_line stat_lines[] = {
    {"Best Stage: ", &store_record::best_stage},
    {"Total Runs: ", &store_record::total_runs},
    {"Enemies Slain: ", &store_record::enemies_slain},
    {"Bosses Slain: ", &store_record::bosses_slain},
    {"Gems Earned: ", &store_record::gems_earned},
    {"Gold Earned: ", &store_record::gold_earned},
    {"Total Upgrades: ", &store_record::total_upgrades},
    {"Challenges Completed: ", &store_record::challenges_completed},
};

const char* const credits[] = {
    "Game by the Tamsovar team",
    "Knight art by the Tamsovar art team",
    "Enemy art by the Tamsovar art team",
    "Boss art by the Tamsovar art team",
    "Scenery art by the Tamsovar art team",
    "Item art by the Tamsovar art team",
    "Interface art by the Tamsovar art team",
    "Effect art by the Tamsovar art team",
    "Title art by the Tamsovar team",
    "Pixel animation by the Tamsovar art team",
    "Title music by the Tamsovar sound team",
    "Battle music by the Tamsovar sound team",
    "Boss music by the Tamsovar sound team",
    "Sound effects by the Tamsovar sound team",
    "Testing by the Tamsovar team",
    "Thanks to everyone in our community chat!",
};
}  // namespace

std::span<const statistics_line> statistics_lines() { return stat_lines; }
std::span<const char* const> credit_lines() { return credits; }

std::vector<std::string> statistics_texts(const store_record& s) {
  std::vector<std::string> out;
  // Each label carries its own colon and space. The member pointer picks the counter out of
  // whichever record is passed, so label and value stay paired by table row.
  for (const auto& line : stat_lines) out.push_back(std::string(line.label) + calc_number(s.*line.counter));
  return out;
}

// The order is the layering: backdrop, panel, topper, then text, with later calls covering earlier
// ones.
void menu_screen::draw_frame(canvas& c) const {
  c.gradient(0, 0, room_width, room_height, 0x2b2140, 0x16122a);
  c.gradient(16, 140, 464, panel_bottom, 0x4a3a6b, 0x2b2140, 0.85);
  c.frame_rect(16, 140, 464, panel_bottom, 3, 0x16122a);
  if (auto* top = g.assets.sprite("spr_menu_topper")) c.sprite(top, 0, 0, 0);
  if (!heading.empty()) {
    text_style st = centred(font_id::large);
    st.top = 0xfff07a;
    st.bottom = 0xe6ab2a;
    st.shadow_offset = 3;
    c.text(240, title_y, heading, st);
  }
  if (show_gems) draw_gem_balance(c, g, 468, 122);  // under the topper rail
  // The gem balance and the key count share the spot at (468, 122), so a screen that sets
  // show_keys should clear show_gems.
  if (show_keys) {
    text_style st;
    st.font = font_id::large;
    st.h = halign::right;
    st.v = valign::middle;
    st.shadow = true;
    c.text(468, 122, "Keys " + calc_number(store.have_skullkeys), st);
  }
}

void menu_screen::on_draw(canvas& c) {
  draw_frame(c);
  if (body.empty()) return;
  text_style st = centred();
  st.v = valign::middle;
  st.top = body_top;
  st.bottom = body_bottom;
  st.line_gap = 6;
  c.text(240, 380, body, st);
}

void show_menu_settings::on_create() {
  // The base call sets the depth and must stay in each override, or the screen keeps the depth it
  // had before.
  menu_screen::on_create();
  heading = "Game Settings";
  show_gems = false;
}

void show_menu_statistics::on_create() {
  menu_screen::on_create();
  heading = "Statistics";
  show_gems = false;
}

void show_menu_statistics::on_draw(canvas& c) {
  draw_frame(c);
  text_style st = centred();
  double y = 170;
  // The texts are rebuilt from the store on each draw, so they follow the counters. Eight lines,
  // 44 apart, run from 170 to 478.
  for (const auto& line : statistics_texts(store)) {
    c.text(240, y, line, st);
    y += 44;
  }
}

void show_menu_credits::on_create() {
  menu_screen::on_create();
  heading = "Credits";
  show_gems = false;
  // Starts the chain of gems; on_timer keeps it going.
  alarm[0] = 120;
}

void show_menu_credits::on_timer(int n) {
  if (n != 0) return;
  create<menu_gem>(0, 0);
  // Re-arms the timer, without which a single gem would fall. The random part spaces the gems
  // unevenly.
  alarm[0] = 90 + g.random(240);
}

void show_menu_credits::on_draw(canvas& c) {
  draw_frame(c);
  text_style st = centred(font_id::small);
  // Sixteen lines, 30 apart, end at 610, inside the panel's bottom edge at 700; each added line
  // lowers the end by 30.
  double y = 160;
  for (const char* line : credits) {
    c.text(240, y, line, st);
    y += 30;
  }
}

void show_menu_guidebook::on_create() {
  menu_screen::on_create();
  heading = "Guidebook";
  show_gems = false;
  tab = 0;
}

void show_menu_guidebook::on_draw(canvas& c) {
  draw_frame(c);
  // The cast drops any fraction, so tab should hold whole page numbers, as the page buttons write.
  draw_guide_page(c, g, static_cast<int>(tab));
}

void show_menu_guidebook::describe(field_sink& out) const {
  // Keeps the heading in the description; tab is added after it.
  menu_screen::describe(out);
  out.number("tab", tab);
}

void show_menu_tower::on_create() {
  menu_screen::on_create();
  heading = "A Quarrowind";
  show_gems = false;
  // The inherited on_draw shows this centred, with the line breaks placed by hand.
  body = "The tower will be opening soon,\nstay strong and stay focused\nout there young Knight!";
}

}  // namespace tamsovar

/*
 * Paints the battle overlay from the stage controller and the save record, and composes the
 * wording of the game-over panel. draw_battle_hud chooses the layers: the running display while
 * the game is not paused, otherwise the pause veil unless an event_handler is present, then the
 * game-over panel over whichever came first. The running display goes back to front, from the sky
 * tint through the Knight's marks, bars and counters to the stage banner. Both the controller and
 * the record arrive as const, so the values shown are those the step code left behind.
 */
#include "run/hud_draw.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battlefield/scenery.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "ui/format.h"
#include "run/hud.h"
#include "run/player.h"

namespace tamsovar {

namespace {

constexpr colour white = 0xf4f1e6, light_grey = 0xc2c7d2, yellow = 0xfff07a, orange = 0xf6a63f, red = 0xc23a33,
                 green = 0x8fcf5a, purple = 0x7b4fa4, lavender = 0x8a72b8, blue = 0x2f6db0, sky = 0x5fb0e8,
                 leaf = 0x4f9a3f, banner_night = 0x2b2140;
// Must equal the card number the Knight's hit code tests before adding fury, or the meter would
// show for the wrong card.
constexpr double rage_card = 7;
constexpr double sky_bottom = ground_line;

// Alpha keeps the default of text_style; the banner sets it afterwards on its own copies.
text_style style(font_id f = font_id::main, halign h = halign::left, valign v = valign::top) {
  text_style st;
  st.font = f;
  st.h = h;
  st.v = v;
  return st;
}

bool rage_equipped(const store_record& s) {
  for (double slot : {s.card_slot_1, s.card_slot_2, s.card_slot_3, s.card_slot_4})
    if (near(slot, rage_card)) return true;
  return false;
}

// A whole of zero or less gives an empty bar instead of a division by zero. The clamp keeps the
// fill inside its frame: 120 of 100 gives 1, and -5 of 100 gives 0.
double fraction(double part, double whole) { return whole > 0 ? std::clamp(part / whole, 0.0, 1.0) : 0; }

// A bar on the shared frame art: back, fill from the left, frame on top.
void bar(canvas& c, const game& g, double x, double y, double filled, colour top, colour bottom) {
  const sprite_asset* back = g.assets.sprite("spr_bar_back");
  const sprite_asset* frame = g.assets.sprite("spr_bar_frame");
  // The art sets the size; 200 by 16 stands in when the sprite is missing. The bars function
  // repeats this fallback to centre its amounts, so change both together.
  const double w = back ? back->width() : 200, h = back ? back->height() : 16;
  if (back) c.sprite(back, 0, x, y);
  else
    c.rect(x, y, x + w, y + h, 0x16122a);
  // The fill is inset by 2 on each side, hence w - 4: a bar 200 wide at half fills 98, from x + 2
  // to x + 100.
  if (filled > 0) c.gradient(x + 2, y + 2, x + 2 + (w - 4) * filled, y + h - 2, top, bottom);
  if (frame) c.sprite(frame, 0, x, y);
}

void icon(canvas& c, const game& g, std::string_view name, double x, double y, double alpha = 1) {
  if (const sprite_asset* s = g.assets.sprite(name)) c.sprite(s, 0, x, y, 1, 1, 0, c_white, alpha);
}

void area_tint(canvas& c, const store_record& s) {
  // area_named gives null for a name no area has, so such a record simply gets no tint.
  if (const area_row* a = area_named(s.current_area); a && a->tint_alpha > 0)
    c.gradient(0, 0, room_width, sky_bottom, a->tint_top, a->tint_bottom, a->tint_alpha);
  // Only the value 1 counts here and in the banner; the 2 that the dev key F sets matches neither.
  if (near(s.bloodmoon, 1)) c.gradient(0, 0, room_width, sky_bottom, orange, red, 0.35);
}

void knight_marks(canvas& c, const game& g, const store_record& s, const player* k) {
  if (!k) return;
  if (rage_equipped(s)) {
    const sprite_asset* back = g.assets.sprite("spr_fury_back");
    const double w = back ? back->width() : 64, h = back ? back->height() : 8;
    const double x = k->x - w / 2, y = k->y + 6;
    if (back) c.sprite(back, 0, x, y);
    // Fury is measured against 100 because the Knight's hit resets it to 0 on reaching that.
    const double f = fraction(s.fury, 100);
    if (f > 0) c.gradient_h(x + 2, y + 2, x + 2 + (w - 4) * f, y + h - 2, yellow, orange);
    if (const sprite_asset* fr = g.assets.sprite("spr_fury_frame")) c.sprite(fr, 0, x, y);
  }
  // The first mark stands here, and slow moves the next one 26 to the right. With poison alone,
  // its icon takes this first place and leaves no gap.
  double mx = k->x - 12;
  const double my = k->y - 84;
  if (s.active_slow > 0) {
    icon(c, g, "spr_icon_clock", mx, my);
    mx += 26;
  }
  if (s.active_poison > 0) icon(c, g, "spr_icon_poison", mx, my);
}

// The amounts stand in their bars, so a long level or label never meets them.
void bars(canvas& c, const game& g, const store_record& s, const player* k) {
  const double x = 68;
  text_style st = style(font_id::small);
  text_style in_bar = style(font_id::small, halign::center, valign::middle);
  const sprite_asset* back = g.assets.sprite("spr_bar_back");
  const double w = back ? back->width() : 200, h = back ? back->height() : 16;
  draw_text2(c, x, 6, "Level " + calc_number(s.level), white, st);
  bar(c, g, x, 22, fraction(s.xp, s.next_level), lavender, purple);
  draw_text2(c, x + w / 2, 22 + h / 2, calc_number(s.xp) + " / " + calc_number(s.next_level), white, in_bar);
  draw_text2(c, x, 40, "Health", white, st);
  bar(c, g, x, 56, fraction(s.hp, s.maxhp), green, leaf);
  draw_text2(c, x + w / 2, 56 + h / 2, calc_number(s.hp) + " / " + calc_number(s.maxhp), white, in_bar);
  // At high speeds the buffer refills too fast to be worth watching.
  if (below(s.game_speed, 3)) {
    draw_text2(c, x, 74, "Attack Buffer", white, st);
    // Without a Knight the bar is drawn empty. His step caps the buffer, so a full bar means he
    // can swing once an enemy is in reach and no swing is playing.
    bar(c, g, x, 90, k ? fraction(k->attack_buffer, s.attack_buffer_cap) : 0, sky, blue);
  }
}

void counters(canvas& c, const game& g, const store_record& s) {
  const double x = 300;
  text_style st = style(font_id::main);
  icon(c, g, "spr_icon_gold", x + 10, 16);
  draw_text2(c, x + 26, 8, "Gold", white, st);
  draw_text2(c, x + 74, 8, calc_number(g.shown(presentation::counter::gold, s.gold)), yellow, st);
  icon(c, g, "spr_icon_gem", x + 10, 40);
  draw_text2(c, x + 26, 32, "Gems", white, st);
  draw_text2(c, x + 74, 32, calc_number(g.shown(presentation::counter::gems, s.gems)), yellow, st);
  draw_text2(c, x, 58, "Stage " + calc_number(s.current_stage), white, st);
  // Worked out from the stage, not read from the record's own tier, which set_area raises at
  // stages 11, 21, 31 and so on.
  draw_text2(c, x, 78, "Tier " + calc_number(display_tier(s.current_stage)), white, st);
}

// Three to a row, each with room for the longest count or time it may show.
void active_items(canvas& c, const game& g, const store_record& s) {
  struct item {
    std::string_view icon;
    double value;
    bool count;  // a number of stages, not a time
  };
  const item items[] = {
      {"spr_icon_focus", s.active_focus, false},     {"spr_icon_vampire", s.active_vampire, false},
      {"spr_icon_clover", s.active_clover, false},   {"spr_icon_lure", s.active_lures, true},
      {"spr_icon_lampoil", s.active_lampoil, false}, {"spr_icon_salve", s.active_salve, false},
  };
  text_style st = style(font_id::small, halign::left, valign::middle);
  for (int i = 0; i < 6; ++i) {
    const item& it = items[i];
    // An inactive item leaves its cell empty, so the others keep their places as timers run out.
    if (!(it.value > 0)) continue;
    // Column is i % 3 and row is i / 3 in whole numbers: item 4, the lamp oil, lands in column 1
    // of row 1, at x 170, y 148.
    const double x = 10 + (i % 3) * 160, y = 122 + (i / 3) * 26;
    icon(c, g, it.icon, x + 10, y);
    draw_text2(c, x + 24, y, it.count ? calc_number(it.value) : calc_time(it.value), light_grey, st);
  }
}

void area_banner(canvas& c, const hud& h, const store_record& s) {
  if (!(h.show_stage > 0)) return;
  // show_stage starts at 3 and loses 0.01 a step at speed 1, so the banner stays at full strength
  // for about 200 steps and fades over the last 100.
  const double a = std::min(h.show_stage, 1.0);
  const double cy = 250;
  const bool blood_moon = near(s.bloodmoon, 1);
  // a solid night panel: through a see-through one the clouds ran behind the words
  c.rect(60, cy - 32, room_width - 60, cy + (blood_moon ? 84 : 38), banner_night, 0.92 * a);
  c.rect(60, cy - 36, room_width - 60, cy - 32, yellow, a);
  c.rect(60, cy + 38, room_width - 60, cy + 42, yellow, a);
  text_style name = style(font_id::large, halign::center, valign::middle);
  name.alpha = a;
  draw_text2(c, room_width / 2, cy - 12, s.current_area, white, name);
  text_style sub = style(font_id::main, halign::center, valign::middle);
  sub.alpha = a;
  draw_text2(c, room_width / 2, cy + 20, "Stage " + calc_number(s.current_stage), white, sub);
  if (blood_moon) {
    // The moon behind is red as well: a darker band keeps the words readable.
    c.rect(60, cy + 42, room_width - 60, cy + 84, c_black, 0.5 * a);
    draw_text2(c, room_width / 2, cy + 62, "Blood Moon", red, name);
  }
}

void display(canvas& c, const hud& h, const store_record& s) {
  game& g = h.g;
  const player* k = g.instances.first<player>();
  area_tint(c, s);
  knight_marks(c, g, s, k);
  bars(c, g, s, k);
  counters(c, g, s);
  active_items(c, g, s);
  area_banner(c, h, s);
  // The stage fade is drawn by stage_fade, over the speed and pause buttons.
}

void pause_veil(canvas& c, const hud& h) {
  c.rect(0, 0, room_width, room_height, c_black, 0.9);
  // check_lvl_up pauses the game as it creates show_levelup, so the veil stays but the pause title
  // gives way to that screen.
  if (kind_on_screen(h.g, "show_levelup")) return;
  draw_text2(c, room_width / 2, 24, "Game Paused", yellow, style(font_id::large, halign::center));
}

void game_over_panel(canvas& c, const hud& h, const store_record& s) {
  c.rect(0, 0, room_width, room_height, c_black, 0.8);
  if (const sprite_asset* panel = h.g.assets.sprite("spr_gameover_backdrop"))
    c.sprite(panel, 0, (room_width - panel->width()) / 2, 40);
  for (const auto& t : game_over_texts(s, h.endMessage)) {
    text_style st = style(t.font, t.h);
    draw_text_color2(c, t.x, t.y, t.text, t.top, t.bottom, 1, c_black, c_black, 1, st);
  }
}

}  // namespace

// Needs the record as set_gameover leaves it: the bonus line prints gems_earned_run, which holds
// the payout only after that call.
std::vector<panel_text> game_over_texts(const store_record& s, double end_message) {
  std::vector<panel_text> out;
  const double cx = room_width / 2;
  auto line = [&](std::string text, double x, double y, halign h, font_id f, colour top, colour bottom) {
    out.push_back({std::move(text), x, y, h, f, top, bottom});
  };
  line("Game Statistics", cx, 72, halign::center, font_id::large, green, green);
  line(s.current_area, cx, 116, halign::center, font_id::main, white, white);
  line("Best Run: " + calc_number(s.best_stage), cx, 138, halign::center, font_id::main, white, white);
  struct share {
    const char* label;
    double count, gems;
  };
  // Gems per row: 5 a stage, 10 a level, and one for every three kills rounded up. Stage 12, level
  // 4 and 7 kills show 60, 40 and 3. run_payout reads its rates from tune, so a change of rates
  // has to be made in both places.
  const share shares[] = {
      {"Stage Reached:", s.current_stage, s.current_stage * 5},
      {"Levels Gained:", s.level, s.level * 10},
      {"Enemies Slain:", s.enemies_killed_run, std::ceil(s.enemies_killed_run / 3)},
  };
  // A run that ended on the first stage pays nothing, so it shows no gem lines.
  const bool paid = s.current_stage > 1;
  double y = 176;
  for (const auto& sh : shares) {
    line(std::string(sh.label) + " " + calc_number(sh.count), 52, y, halign::left, font_id::main, white, white);
    if (paid) line("+" + calc_number(sh.gems) + " gems", 428, y, halign::right, font_id::main, yellow, yellow);
    y += 26;
  }
  // After three rows of 26, y is 254, which puts this line at 260, the bonus at 298 and the
  // farewell at 346. Another row would push all three down towards the Home button at 424.
  line("Tier Multiplier: x" + calc_number(display_tier(s.current_stage)), 52, y + 6, halign::left, font_id::main,
       white, white);
  if (paid)
    line("Bonus Gems: " + calc_number(s.gems_earned_run), cx, y + 44, halign::center, font_id::large, yellow,
         orange);
  line(std::string(farewell_line(end_message)), cx, y + 92, halign::center, font_id::main, green, green);
  return out;
}

double display_tier(double stage) { return 1 + std::floor(stage / 100); }

std::string_view farewell_line(double end_message) {
  // The views point at string literals, so the result stays valid after the return.
  static const std::string_view lines[] = {
      "Your run may have ended\nbut the journey never ends!",
      "You've fallen down hurt\nit's time to get back up!",
      "Your run may have ended\nbut the journey never ends!",
      "Your run has come to an end\nlevel up and try again!",
      "You took your last breath\nuntil you take another one!",
      "You fell, but next time\nyou will be stronger than ever!",
      "Exhausted you kneel down\nyou'll need some rest!",
  };
  // Rounding comes before the clamp, so the cast gets a whole index from 0 to 6, one for each of
  // the seven lines; 9 would pick the last. Adding a line means raising the limit here and the
  // roll in run_hud::on_create.
  const double i = std::clamp(round_num(end_message), 0.0, 6.0);
  return lines[static_cast<int>(i)];
}

bool kind_on_screen(game& g, std::string_view kind) {
  for (const auto& p : g.instances.all()) {
    // An instance marked removed can still be in the list, and must not hold back the veil or its
    // title.
    if (p->removed) continue;
    // Climbing the parents lets a derived kind answer to its ancestor's name.
    for (const kind_info* k = p->kind; k; k = k->parent)
      if (k->name == kind) return true;
  }
  return false;
}

void draw_battle_hud(canvas& c, const hud& h, const store_record& s) {
  if (!truthy(h.game_paused)) display(c, h, s);
  else if (!kind_on_screen(h.g, "event_handler"))
    pause_veil(c, h);
  // set_gameover clears game_paused, so the running display is normally drawn first and shows
  // dimmed through the panel's 0.8 black.
  if (truthy(h.game_over)) game_over_panel(c, h, s);
}

}  // namespace tamsovar

// What the layer draws over the world: coins on their way, "+N", counter pulses, the boss's
// banner and bar, and the count of a wave that runs off the screen.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "battlefield/default_enemy.h"
#include "battlefield/events.h"
#include "feel/feel_layer.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "progression/levelup.h"
#include "ui/format.h"
#include "run/hud.h"

namespace tamsovar {

namespace {
constexpr colour ink = 0x16122a, yellow = 0xfff07a, orange = 0xf6a63f, red = 0xc23a33, dark_red = 0x7a1f2b,
                 white = 0xf4f1e6;
constexpr double boss_bar_w = 360, boss_bar_y = 132, banner_y = 350;
constexpr int wave_count_from = 20;  // fewer off the screen are seen coming anyway

bool battle_veiled(game& g) {
  const hud* h = g.instances.first<hud>();
  return !h || truthy(h->game_paused) || truthy(h->game_over);
}

text_style shadowed(font_id f, colour top, colour bottom, halign h = halign::center) {
  text_style st;
  st.font = f;
  st.h = h;
  st.v = valign::middle;
  st.top = top;
  st.bottom = bottom;
  st.shadow = true;
  st.shadow_colour = c_black;
  st.shadow_offset = 1;
  return st;
}
void draw_sign(canvas& c, double cx, double cy, double radius, bool loss, double alpha) {
  c.disc(cx, cy, radius, loss ? 0xff8a7a : 0xb8f07a, loss ? 0xc23a33 : 0x4f9a3f, alpha);
  text_style sign;
  sign.font = font_id::main;
  sign.h = halign::center;
  sign.v = valign::middle;
  sign.alpha = alpha;
  c.text(cx, cy, loss ? "-" : "+", sign);
}

}  // namespace

perk_sides perk_line_sides(const std::string& info) {
  perk_sides s;
  for (size_t i = 0; i + 1 < info.size(); ++i) {
    const bool figure = std::isdigit(static_cast<unsigned char>(info[i + 1])) != 0;
    const bool starts = i == 0 || info[i - 1] == ' ' || info[i - 1] == '(' || info[i - 1] == ',';
    if (info[i] == '-' && figure && starts) s.loss = true;
    if (info[i] == '+' && figure) s.gain = true;
  }
  // every perk is taken to help: a line that names no loss is a gain
  if (!s.loss && !info.empty()) s.gain = true;
  return s;
}

void feel_layer::draw_rewards(game& g, canvas& c) {
  const sprite_asset* gold = g.assets.sprite("spr_icon_gold");
  const sprite_asset* gem = g.assets.sprite("spr_icon_gem");
  const bool veiled = in_battle_ && battle_veiled(g);
  if (!veiled)
    for (const riser& r : risers_) {
      text_style st = shadowed(font_id::main, yellow, orange);
      st.alpha = std::clamp((48 - r.age) / 16, 0.0, 1.0);
      const std::string t = "+" + calc_number(r.amount);
      const double half = c.text_width(t, st) / 2 + 2;
      c.text(std::clamp(r.x, half, room_width - half), r.y, t, st);
    }
  for (const coin& k : coins_) {
    double tx, ty;
    if (!target_of(k.which, tx, ty)) continue;
    const sprite_asset* s = k.which == counter::gold ? gold : gem;
    if (!s) continue;
    if (k.age < k.delay) {
      // the coin pops out where it was earned before it sets off
      const double grow = std::clamp(k.age / std::max(1.0, k.delay), 0.3, 1.0);
      c.sprite(s, 0, k.sx, k.sy, grow, grow);
      continue;
    }
    const double t = std::clamp((k.age - k.delay) / k.duration, 0.0, 1.0);
    const double u = t * t * (3 - 2 * t) * 0.4 + t * t * 0.6;  // slow to leave, quick to arrive
    const double a = (1 - u) * (1 - u), b = 2 * (1 - u) * u, e = u * u;
    const double x = a * k.sx + b * k.cx + e * tx, y = a * k.sy + b * k.cy + e * ty;
    const double scale = 1.15 - 0.35 * u;
    c.sprite(s, 0, x, y, scale, scale);
  }
  // a counter that just took a coin swells for a moment
  for (counter which : {counter::gold, counter::gems}) {
    const drawn_counter& d = counter_of(which);
    double tx, ty;
    if (d.pulse <= 0 || !target_of(which, tx, ty)) continue;
    const sprite_asset* s = which == counter::gold ? gold : gem;
    const double p = d.pulse / pulse_frames;
    c.disc(tx, ty, 8 + 8 * p, white, yellow, 0.35 * p);
    if (s) c.sprite(s, 0, tx, ty, 1 + 0.45 * p, 1 + 0.45 * p);
  }
}

void feel_layer::draw_boss(game& g, canvas& c) {
  if (!in_battle_ || battle_veiled(g)) return;
  if (banner_ > 0) {
    // in quickly, held, out slowly
    const double age = 150 - banner_;
    const double alpha = std::clamp(std::min(age / 10, banner_ / 40), 0.0, 1.0);
    const double pop = age < 6 ? 3 : 2;  // whole scales keep the type crisp
    // below the area's own banner, over the far hills
    const double mid = banner_y, half = 34;
    c.rect(0, mid - half, room_width, mid + half, ink, 0.55 * alpha);
    c.rect(0, mid - half, room_width, mid - half + 2, red, alpha);
    c.rect(0, mid + half - 2, room_width, mid + half, red, alpha);
    text_style st = shadowed(font_id::title, orange, red);
    st.alpha = alpha;
    st.scale = pop;
    st.shadow_offset = 3;
    c.text(room_width / 2, mid, "BOSS", st);
  }
  if (!boss_alive_) return;
  const double l = (room_width - boss_bar_w) / 2, r = l + boss_bar_w;
  const double f = boss_maxhp_ > 0 ? std::clamp(boss_hp_ / boss_maxhp_, 0.0, 1.0) : 0;
  c.text(room_width / 2, boss_bar_y - 10, boss_name_, shadowed(font_id::main, yellow, orange));
  c.rect(l - 2, boss_bar_y - 2, r + 2, boss_bar_y + 12, c_black, 0.85);
  c.rect(l, boss_bar_y, r, boss_bar_y + 10, dark_red, 0.9);
  if (f > 0) c.gradient(l, boss_bar_y, l + boss_bar_w * f, boss_bar_y + 10, 0xe8574a, red);
  c.frame_rect(l - 2, boss_bar_y - 2, r + 2, boss_bar_y + 12, 1, white, 0.8);
}

// Beside each line of an event's outcome, a sign that reads at a glance: "+" in a green disc
// for a gain, "-" in a red one for a loss. The dialog lays its message out centred in the
// main type at its own width; the outcome is what follows the blank line.
void feel_layer::draw_outcomes(game& g, canvas& c) {
  const event_handler* d = g.instances.first<event_handler>();
  if (!d) return;
  const std::string& m = d->event_message;
  const size_t cut = m.rfind("\n\n");
  if (cut == std::string::npos) return;
  text_style st;
  st.font = font_id::main;
  st.h = halign::center;
  st.wrap = event_message_layout::wrap;
  st.line_gap = event_message_layout::line_height - 16;
  const double line = event_message_layout::line_height, top = event_message_layout::top;
  const auto lines_in = [&](const std::string& s) {
    return static_cast<int>(std::lround((c.text_height(s, st) + st.line_gap) / line));
  };
  int row = lines_in(m.substr(0, cut + 2) + "x") - 1;
  size_t from = cut + 2;
  while (from < m.size()) {
    size_t end = m.find('\n', from);
    if (end == std::string::npos) end = m.size();
    const std::string text = m.substr(from, end - from);
    if (!text.empty()) {
      const bool loss = text.find(" -") != std::string::npos;
      const double cy = top + row * line + 8, cx = d->x - c.text_width(text, st) / 2 - 16;
      draw_sign(c, cx, cy, 8, loss, 1);
    }
    row += lines_in(text.empty() ? std::string("x") : text);
    from = end + 1;
  }
}

void feel_layer::draw_wave_count(game& g, canvas& c) {
  if (!in_battle_ || battle_veiled(g)) return;
  // counted list by list: the order does not matter here, and merging the kinds' lists into
  // creation order would cost more than the count
  int beyond = 0;
  for (const std::vector<instance*>* list : g.instances.lists_of(default_enemy::kind_def))
    for (const instance* e : *list)
      if (!e->removed && e->x - e->sprite_width() / 2 > room_width) ++beyond;
  if (beyond < wave_count_from) return;
  const std::string t = "x" + std::to_string(beyond) + " >";
  text_style st = shadowed(font_id::main, white, 0xc2c7d2, halign::right);
  const double w = c.text_width(t, st);
  c.rect(room_width - w - 14, battle_ground_y - 96, room_width, battle_ground_y - 72, ink, 0.6);
  c.text(room_width - 6, battle_ground_y - 84, t, st);
}

// Beside each offered perk's line, the same sign as beside an event's outcome, fading in with
// its card; a line that both takes and gives shows the loss, then the gain.
void feel_layer::draw_perk_signs(game& g, canvas& c) {
  g.instances.for_each<btn_lvl_upgrade>([&](btn_lvl_upgrade& b) {
    if (b.removed || !b.visible || b.myInfo.empty()) return;
    const perk_sides s = perk_line_sides(b.myInfo);
    const double a = std::clamp(b.image_alpha, 0.0, 1.0);
    // the card writes its line from 18 px inside its left edge, in the main type, wrapped
    // 18 px short of its right edge; the sign follows the line's end
    text_style st;
    st.font = font_id::main;
    const double l = b.x - b.face_width() / 2 + 18, r = b.x + b.face_width() / 2 - 18;
    const double cy = b.y - b.face_height() / 2 + 44;
    double cx = std::min(l + c.text_width(b.myInfo, st) + 14, r + 6 - (s.loss && s.gain ? 20 : 0));
    if (s.loss) {
      draw_sign(c, cx, cy, 8, true, a);
      cx += 20;
    }
    if (s.gain) draw_sign(c, cx, cy, 8, false, a);
  });
}

}  // namespace tamsovar

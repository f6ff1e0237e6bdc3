#include "progression/guardian_buttons.h"

#include <algorithm>

#include "ui/effects.h"
#include "platform/game.h"
#include "platform/numbers.h"
#include "progression/guardians.h"
#include "ui/format.h"
#include "ui/popups.h"

namespace tamsovar {

namespace {

constexpr colour white = 0xf4f1e6, yellow = 0xfff07a, green = 0x8fcf5a;
constexpr colour bar_dark = 0x16122a, bar_back = 0x2b2140, bar_top = 0xb0e4f7, bar_bottom = 0x2f6db0;
constexpr double tab_x = 240, tab_width = 468;
// the longest name, "Bahamut - Song of Fire & Ice", ends at 232 and the longest level, "Level:
// 100.0K", at 348: each keeps a clear gap before what follows
constexpr double level_x = 244, bar_l = 356, bar_h = 10;

text_style small_middle() {
  text_style st;
  st.font = font_id::small;
  st.v = valign::middle;
  return st;
}

}  // namespace

void build_guardians_tab(game& g) {
  int row = 0;
  for (const guardian_info& gi : guardian_table())
    g.instances.create_as<guardian_button>(*gi.run_button, tab_x, menu_row_y(row++));
}

void guardian_button::on_create() {
  default_upgrade_button::on_create();
  image_xscale = tab_width / 200;  // one column across the whole panel
  info = guardian_of(*kind);
  myName = info->title;
}

bool guardian_button::usable() const { return guardian_charged(store, *info) && !guardian_on_field(g); }

double guardian_button::charge_share() const {
  const double need = store.*(info->readytime);
  return need > 0 ? std::clamp(store.*(info->ready) / need, 0.0, 1.0) : 1.0;
}

// Nothing is summoned while paused, nor once the run is over: the game-over panel's Home
// button stands over this panel, and its tap must not send a guardian onto the field.
void guardian_button::on_hold() {
  if (!usable() || battle_paused(g) || battle_over(g)) return;
  auto* flash = g.create<effect_challenge>(x, y);
  flash->depth = depth - 1;
  summon_guardian(g, *info, info->button_y);
  log_rotate(green, summon_log_text(*info));
}

void guardian_button::on_draw(canvas& c) {
  draw_face(c);
  text_style st = small_middle();
  st.alpha = image_alpha;
  const double left = x - face_width() / 2;
  if (!(store.*(info->level) > 0)) {
    st.h = halign::center;
    draw_text2(c, x, y - 1, "Guardian Hidden", white, st);
    return;
  }
  draw_text2(c, left + 8, y - 1, myName, white, st);
  const std::string lv = "Level: ";
  draw_text2(c, left + level_x, y - 1, lv, white, st);
  draw_text2(c, left + level_x + c.text_width(lv, st), y - 1, calc_number(store.*(info->level)), yellow, st);
  // the charge bar: a dark trough filled with ice from the left as the charge grows
  const double l = left + bar_l, r = x + face_width() / 2 - 10;
  const double t = y - bar_h / 2 - 1, b = t + bar_h;
  c.rect(l - 1, t - 1, r + 1, b + 1, bar_dark, image_alpha);
  c.rect(l, t, r, b, bar_back, image_alpha);
  const double fill = charge_share();
  if (fill > 0) c.gradient(l, t, l + (r - l) * fill, b, bar_top, bar_bottom, image_alpha);
}

void guardian_button::describe(field_sink& out) const {
  default_upgrade_button::describe(out);
  out.number("charge_share", charge_share());
}

std::string guardian_button::label() const { return store.*(info->level) > 0 ? myName : "Guardian Hidden"; }

void btn_guardian_default::on_create() {
  default_upgrade_button::on_create();
  myName = "Guardian Hidden";
}

}  // namespace tamsovar

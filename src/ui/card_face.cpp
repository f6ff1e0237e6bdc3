#include "ui/card_face.h"

#include "state/card_book.h"
#include "platform/game.h"
#include "ui/format.h"

namespace tamsovar {

namespace {

constexpr colour ink = 0x16122a, gold_light = 0xfff07a, gold = 0xe6ab2a, pale = 0xf4f1e6, mint = 0x9be0c0;

// The card's type is the tiny face, so a description of five short lines fits.
text_style card_text(double scale, halign h = halign::center) {
  text_style st;
  st.font = font_id::tiny;
  st.scale = scale;
  st.h = h;
  st.shadow = true;
  st.shadow_offset = 1;
  st.line_gap = 0;
  return st;
}

// Without the art, a plain card in the interface's colours keeps the screen readable.
void plain_face(canvas& c, double l, double t, double r, double b, card_face face, double alpha) {
  static constexpr colour rims[] = {0x4a3a6b, 0x585d6b, 0x2f6db0, 0xe6ab2a};
  static constexpr colour bodies[] = {0x2b2140, 0x34363f, 0x1d3866, 0x7b4fa4};
  const int i = static_cast<int>(face);
  c.rect(l, t, r, b, ink, alpha);
  c.rect(l + 2, t + 2, r - 2, b - 2, rims[i], alpha);
  c.rect(l + 5, t + 5, r - 5, b - 5, bodies[i], alpha);
}

std::string n(double v) { return calc_number(v); }

}  // namespace

std::string card_description(double id, double L) {
  switch (static_cast<int>(round_num(id))) {
    case 2: return "Start with " + n(5 * L + 25) + " gold, and gain " + n(5 * L) + " each stage.";
    case 3: return "Increases Max Health by x" + n(round_num(5 * L / 100) + 1) + ". Regen +" + n(0.01 * L) + ".";
    case 4: return "Every 3 stages dig up " + n(L + 1) + " Gems.";
    case 5: return "Orb that circles Knight dealing " + n(L + 4) + " damage.";
    case 6: return "Earn " + n(2 * L + 3) + " Gold for each Critical Hit.";
    case 7: return "Unleash special attack dealing " + n(2 * L + 3) + " damage.";
    case 8: return "Loot Chests contain x" + n(L + 1) + " extra Gems & Gold.";
    case 9: return "Throw deadly Axe  that deals " + n(L + 4) + " damage.";
    case 10: return "+" + n(L) + " * stage Gems per stage, +" + n(round_num(L / 10)) + " Enemy Level per stage";
    case 11: return "Gain +" + n(L + 9) + " xp at start of each stage.";
    default: return {};
  }
}

void draw_card_face(canvas& c, game& g, double cx, double cy, card_face face, double scale, double alpha) {
  if (const sprite_asset* s = g.assets.sprite("spr_card")) {
    c.sprite(s, static_cast<double>(face), cx, cy, scale, scale, 0, c_white, alpha);
    return;
  }
  const double hw = card_width / 2 * scale, hh = card_height / 2 * scale;
  plain_face(c, cx - hw, cy - hh, cx + hw, cy + hh, face, alpha);
}

void draw_card(canvas& c, const instance& who, double id, double scale, bool upgrade_marker) {
  draw_card_at(c, who.g, who.x, who.y, id, scale, upgrade_marker);
}

void draw_card_at(canvas& c, game& g, double cx, double cy, double id, double scale, bool upgrade_marker) {
  const card_info* card = find_card(id);
  if (!card) return;
  const store_record& s = g.store;
  draw_card_face(c, g, cx, cy, card->rare ? card_face::rare : card_face::common, scale);
  const double top = cy - card_height / 2 * scale, bottom = cy + card_height / 2 * scale;
  // the text keeps clear of the card's border: a pixel or two of the face shows round it
  const double inner = (card_width - 12) * scale;

  text_style st = card_text(scale);
  st.top = gold_light, st.bottom = gold;
  // the longest names fill the card from border to border: they go without the shadow
  if (c.text_width(card->name, st) > inner) st.shadow = false;
  c.text(cx, top + 4 * scale, card->name, st);
  if (const sprite_asset* art = g.assets.sprite("spr_card_art"))
    c.sprite(art, id - first_card_id, cx, top + 34 * scale, scale, scale);
  st.top = st.bottom = mint;
  // From level 1000 on "Card Lev " and the level are wider than the card: the level alone
  // keeps "Lev", so 9998 and 100.0K still read whole.
  const std::string level = calc_number(s.*card->level);
  const std::string level_line = c.text_width("Card Lev " + level, st) <= inner ? "Card Lev " + level
                                                                                : "Lev " + level;
  c.text(cx, top + 51 * scale, level_line, st);

  st = card_text(scale);
  st.wrap = inner;
  st.top = st.bottom = pale;
  // Lines ten pixels apart: a descender ends where the next line's capitals begin, and the
  // six lines of the longest description end above the copies and the marker.
  st.line_gap = -2 * scale;
  c.text(cx, top + 61 * scale, card_description(id, s.*card->level), st);

  st = card_text(scale, halign::right);
  st.v = valign::bottom;
  c.text(cx + inner / 2, bottom - 3 * scale, "x" + calc_number(s.*card->copies), st);

  if (upgrade_marker)
    if (const sprite_asset* up = g.assets.sprite("spr_show_cardup"))
      c.sprite(up, 0, cx - inner / 2 + 6 * scale, bottom - 10 * scale, scale, scale);
}

}  // namespace tamsovar

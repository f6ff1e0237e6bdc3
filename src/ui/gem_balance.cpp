/*
 * Draws the gem count and, if its sprite is found, the icon to the left.
 */
#include "ui/gem_balance.h"

#include "platform/game.h"
#include "state/store.h"
#include "ui/format.h"

namespace tamsovar {

void draw_gem_balance(canvas& c, const game& g, double right, double centre_y) {
  const std::string gems = calc_number(g.shown(presentation::counter::gems, g.store.gems));
  text_style st;
  st.font = font_id::large;
  st.h = halign::right;
  st.v = valign::middle;
  st.shadow = true;
  c.text(right, centre_y, gems, st);
  if (auto* icon = g.assets.sprite("spr_icon_gem")) {
    const double w = icon->width();
    // Placed from the measured text width, so the icon moves left as the count grows.
    c.sprite(icon, 0, right - c.text_width(gems, st) - 8 - w / 2, centre_y);
  }
}

}  // namespace tamsovar

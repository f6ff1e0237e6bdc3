/*
 * Flashes over an instance: flash_over copies that instance's box once, then each step ages the
 * flash, and drawing derives fade, growth and twinkle frame from that age alone.
 */
#include "ui/effect_upgrade.h"

#include "platform/game.h"

namespace tamsovar {

void effect_upgrade::on_step() {
  life += 1;
  if (life >= lifetime) remove();
}

void effect_upgrade::on_draw_late(canvas& c) {
  // At life 5 of 20, t is 0.25: opacity 0.75, frame grown 2.5 pixels a side.
  const double t = life / lifetime;
  const double a = 1 - t;
  const double grow = 10 * t;
  const double l = x - box_w / 2 - grow, r = x + box_w / 2 + grow;
  const double top = y - box_h / 2 - grow, bottom = y + box_h / 2 + grow;
  c.rect(x - box_w / 2, y - box_h / 2, x + box_w / 2, y + box_h / 2, c_white, 0.35 * a);
  c.frame_rect(l, top, r, bottom, 3, 0xfff07a, a);
  if (auto* twinkle = g.assets.sprite("spr_effect_chest_sparkle")) {
    const double frame = t * twinkle->frame_count();
    c.sprite(twinkle, frame, l, top, 1, 1, 0, c_white, a);
    c.sprite(twinkle, frame, r, bottom, 1, 1, 0, c_white, a);
  }
}

effect_upgrade* flash_over(instance& over) {
  auto* e = over.create<effect_upgrade>(over.x, over.y);
  e->depth = over.depth - 1;  // just in front of the button, whatever layer it stands in
  double l, t, r, b;
  // Without a box, or with an empty one, the flash keeps its default size at the instance's
  // position.
  if (over.bbox(l, t, r, b) && r > l && b > t) {
    e->x = (l + r) / 2, e->y = (t + b) / 2;
    e->box_w = r - l, e->box_h = b - t;
  }
  return e;
}

}  // namespace tamsovar

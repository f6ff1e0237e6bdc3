/*
 * Gives a mine its random frame, moves it right out of the decor one frame after creation, scrolls
 * it with the world, and pays gems on the player's first touch. The `used` flag latches on that
 * touch, so later ones pay nothing.
 */
#include "battlefield/mineshaft.h"

#include <cmath>

#include "battlefield/scenery.h"
#include "platform/game.h"
#include "ui/format.h"
#include "battle/context.h"
#include "state/store.h"
#include "ui/popups.h"

namespace tamsovar {

namespace {
constexpr double depth_mine = 550;  // before the decor, behind everyone standing on the ground

bool boxes_overlap(double l1, double t1, double r1, double b1, double l2, double t2, double r2, double b2) {
  return l1 < r2 && l2 < r1 && t1 < b2 && t2 < b1;
}
}  // namespace

void mineshaft::on_create() {
  set_sprite("spr_mineshaft");
  image_speed = 0;
  image_index = sprite_index ? std::floor(g.random(sprite_index->frame_count())) : 0;
  depth = depth_mine;
  used = 0;
  // The decor is placed after the stage has started: the mine steps clear of it a frame on.
  alarm[0] = 1;
}

// Widens the mine's box by its full width and height on each side, so near neighbours count too;
// with no box it reports false, which ends the search in on_timer.
bool mineshaft::crowded() const {
  double l, t, r, b;
  if (!bbox(l, t, r, b)) return false;
  const double w = sprite_width(), h = sprite_height();
  bool hit = false;
  g.instances.for_each<stage_decor>([&](stage_decor& d) {
    double dl, dt, dr, db;
    if (!hit && d.bbox(dl, dt, dr, db)) hit = boxes_overlap(l - w, t - h, r + w, b + h, dl, dt, dr, db);
  });
  return hit;
}

// Tries x, x + 4 widths, x + 8 widths and so on; the guard stops after 1000 moves even if nothing
// clears.
void mineshaft::on_timer(int n) {
  if (n != 0) return;
  for (int guard = 0; guard < 1000 && crowded(); ++guard) x += 4 * sprite_width();
}

void mineshaft::on_step() { x -= world_scroll(g, 1); }

// The array is static because the returned span only points at it.
std::span<const kind_info* const> mineshaft::touch_kinds() const {
  static const kind_info* const kinds[] = {&player::kind_def};
  return kinds;
}

// Card level 0 pays 1 gem, level 4 pays 5.
void mineshaft::on_touch(instance& other) {
  if (truthy(used)) return;
  used = 1;
  const double gems = store.card_lvl_mineshaft + 1;
  store.gems += gems;
  store.gems_earned += gems;
  g.note_gems("mineshaft", gems);
  g.create<show_status_long>(other.x - 60, other.y - 100)->myText = "Mined " + calc_number(gems) + " gems";
}

}  // namespace tamsovar

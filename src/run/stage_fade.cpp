#include "run/stage_fade.h"

#include <algorithm>

#include "platform/game.h"
#include "platform/numbers.h"
#include "run/hud.h"

namespace tamsovar {

void stage_fade::on_draw_late(canvas& c) {
  const hud* h = g.instances.first<hud>();
  // The pause veil takes over while paused, as the display does.
  if (!h || truthy(h->game_paused) || !(h->show_fade > 0)) return;
  c.rect(0, 0, room_width, room_height, c_black, std::min(h->show_fade, 1.0));
}

}  // namespace tamsovar

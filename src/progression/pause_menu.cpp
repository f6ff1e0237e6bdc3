/*
 * The button's own step comes first; with no hud the instance stays in place.
 */
#include "progression/pause_menu.h"

#include "platform/game.h"
#include "platform/numbers.h"
#include "battle/context.h"

namespace tamsovar {

void def_pause_menu::on_step() {
  button::on_step();
  if (auto* h = g.instances.first<hud>(); h && !truthy(h->game_paused)) remove();
}

}  // namespace tamsovar

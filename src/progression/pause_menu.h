// The parent kind of everything a pause brings up and that must go with it: the level-up
// screen, its perk slots and its reroll button. Most of these are buttons, so the parent is
// one; a screen that is no button sets no face and keeps its tap box empty.
#pragma once

#include "ui/button.h"

namespace tamsovar {

class def_pause_menu : public button {
  TAMSOVAR_KIND(def_pause_menu, button)
 public:
  // Removes the instance in the first frame in which a stage controller exists and the game
  // is not paused, so any way of un-pausing (a pick, the pause button, the run's end)
  // closes the screen. Kinds that step call this first.
  void on_step() override;
};

}  // namespace tamsovar

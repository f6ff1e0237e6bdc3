// The flash over a button that just bought or used something: a gold frame that widens and
// fades, and a twinkle at two corners. Purely for the eye; it lasts a third of a second.
#pragma once

#include "platform/instance.h"

namespace tamsovar {

class effect_upgrade : public instance {
  TAMSOVAR_KIND(effect_upgrade, instance)
 public:
  // The box it frames, centred on (x, y); the creator sets it to the button's face.
  double box_w = 200, box_h = 44;
  double life = 0;
  static constexpr double lifetime = 20;

  void on_create() override { depth = -50; }
  void on_step() override;
  void on_draw(canvas&) override {}
  // Late, so it stands over buttons that draw in the late pass too.
  void on_draw_late(canvas& c) override;
};

// A flash framing the face of `over` (its box), as the buttons create it.
effect_upgrade* flash_over(instance& over);

}  // namespace tamsovar

#pragma once
#include "platform/instance.h"

namespace tamsovar {

// The plain first room until the title screen exists.
class start_screen : public instance {
  TAMSOVAR_KIND(start_screen, instance)
  void on_draw(canvas& c) override;
};

}  // namespace tamsovar

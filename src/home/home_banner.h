// The banner that heads the home screen.
#pragma once

#include "platform/instance.h"

namespace tamsovar {

// The banner over the home screen: logo, version and gem balance. It saves on creation, so
// it stands only in rooms entered after the save file was read.
class title_menu : public instance {
  TAMSOVAR_KIND(title_menu, instance)
 public:
  double fade = 1;
  void on_create() override;
  void on_step() override;
  void on_draw(canvas& c) override;
  void on_draw_late(canvas& c) override;
};

}  // namespace tamsovar

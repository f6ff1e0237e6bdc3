// The title room and its pieces: the title screen that reads the save file on the first
// touch and routes to the story, the run in progress or home; and the maker's logo.
#pragma once

#include <string>

#include "platform/instance.h"

namespace tamsovar {

class title : public instance {
  TAMSOVAR_KIND(title, instance)
 public:
  double fade = 0;   // black cover after the first touch; 0 until then
  double grow = -1;  // direction of the slow pulse: -1 shrinking, 1 growing
  double scale = 1;
  std::string save_line;  // what the tap will find if the save is not as usual; "" if it is

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_draw(canvas& c) override;
  void on_draw_late(canvas& c) override;
  void describe(field_sink& out) const override;
};

// The maker's mark: fades in and stands.
class orvelle_logo : public instance {
  TAMSOVAR_KIND(orvelle_logo, instance)
 public:
  void on_create() override;
  void on_step() override;
};

}  // namespace tamsovar

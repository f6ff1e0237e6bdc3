// The seven lessons of a player's first stages, one at a time near the top of the battlefield.
// Each shows for 260 frames of play and fades for 100; the next follows 180 frames later.
#pragma once

#include <string_view>

#include "platform/instance.h"

namespace tamsovar {

constexpr int lesson_count = 7;
// The two lines of lesson n (0 to 6); empty past the last.
std::string_view lesson_text(double n);

class show_tutorial : public instance {
  TAMSOVAR_KIND(show_tutorial, instance)
 public:
  std::string_view myText;
  void on_create() override;
  void on_step() override;
  void on_draw(canvas&) override {}
  void on_draw_late(canvas& c) override;
  std::string label() const override { return std::string(myText); }
  void describe(field_sink& out) const override { out.number("alpha", image_alpha); }
};

}  // namespace tamsovar

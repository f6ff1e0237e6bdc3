// The black cover of a stage's fade-in and fade-out. It is its own instance so that it can lie
// over the speed and pause buttons, which stand over the stage controller's display.
#pragma once

#include "platform/instance.h"

namespace tamsovar {

class stage_fade : public instance {
  TAMSOVAR_KIND(stage_fade, instance)
 public:
  static constexpr double cover_depth = -10060;  // over the speed and pause buttons (-10050)
  void on_create() override { depth = cover_depth; }
  void on_draw_late(canvas& c) override;
};

}  // namespace tamsovar

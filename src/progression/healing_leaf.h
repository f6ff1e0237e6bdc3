// The Phoenix's healing leaf: drifts out in the wind, turns towards the Knight every half
// second, and heals him by the Phoenix's level when it touches him, up to three times and a
// second apart. It fades a little with every turn and is gone once it has faded out.
#pragma once

#include <span>

#include "platform/instance.h"

namespace tamsovar {

class healing_leaf : public instance {
  TAMSOVAR_KIND(healing_leaf, instance)
 public:
  double wait = 0;  // frames of game time before it can heal again
  double used = 0;  // heals given
  double speed = 0, direction = 0;

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  std::span<const kind_info* const> touch_kinds() const override;
  void on_touch(instance& other) override;
  void describe(field_sink& out) const override;
};

}  // namespace tamsovar

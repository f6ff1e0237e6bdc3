// The Mineshaft card's mine: placed on the ground ahead of the Knight on every third stage,
// it pays its gems the first time he runs over it, then stays as scenery.
#pragma once

#include <span>

#include "platform/instance.h"

namespace tamsovar {

// Ahead of the Knight (he stands at 140), so his run reaches it before the wave comes.
constexpr double mineshaft_x = 240;

class mineshaft : public instance {
  TAMSOVAR_KIND(mineshaft, instance)
 public:
  double used = 0;  // 1 once it has paid
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  std::span<const kind_info* const> touch_kinds() const override;
  void on_touch(instance& other) override;
  void describe(field_sink& out) const override { out.number("used", used); }

 private:
  bool crowded() const;
};

}  // namespace tamsovar

// The pause menu's auto-perk toggle: with it on, each level-up takes its top card by itself.
#pragma once

#include "ui/setting_toggles.h"

namespace tamsovar {

class btn_autoperk : public setting_toggle {
  TAMSOVAR_KIND(btn_autoperk, setting_toggle)
 public:
  void on_step() override;
  bool lit() const override;
  void flip() override;
};

}  // namespace tamsovar

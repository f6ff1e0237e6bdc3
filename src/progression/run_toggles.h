// The run's own setting toggles, which the pause menu puts up beside the sound and display
// toggles of the settings screen. Like those, each goes once the game runs again.
#pragma once

#include "ui/setting_toggles.h"

namespace tamsovar {

// Lets the gold upgrade buttons buy themselves.
class btn_autoupgrade : public setting_toggle {
  TAMSOVAR_KIND(btn_autoupgrade, setting_toggle)
 public:
  void on_step() override;
  bool lit() const override;
  void flip() override;
};

// Lets the Knight summon his guardians as they charge.
class btn_autoguardian : public setting_toggle {
  TAMSOVAR_KIND(btn_autoguardian, setting_toggle)
 public:
  void on_step() override;
  bool lit() const override;
  void flip() override;
};

// Answers random events: manual, always accept, always deny. Its face is always the
// scheme's, the label tells the state.
class btn_autoevent : public setting_toggle {
  TAMSOVAR_KIND(btn_autoevent, setting_toggle)
 public:
  void on_step() override;
  void flip() override;
};

}  // namespace tamsovar

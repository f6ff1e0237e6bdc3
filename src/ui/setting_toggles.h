// The four setting toggles (on the settings screen and in a run's pause menu) and the erase
// button. In a run a toggle lives only while the game is paused.
#pragma once

#include "ui/button.h"

namespace tamsovar {

class setting_toggle : public button {
  TAMSOVAR_KIND(setting_toggle, button)
 public:
  void on_step() override;
  void on_press() override;  // every toggle clicks first, then flips
  virtual void flip() = 0;
};

class btn_bgm : public setting_toggle {
  TAMSOVAR_KIND(btn_bgm, setting_toggle)
 public:
  void on_step() override;
  bool lit() const override;
  void flip() override;
};

class btn_sfx : public setting_toggle {
  TAMSOVAR_KIND(btn_sfx, setting_toggle)
 public:
  void on_step() override;
  bool lit() const override;
  void flip() override;
};

// Cycles 1, 2, 3, 4, 1 ... and saves at once: the only setting saved when it changes.
class btn_set_colorscheme : public setting_toggle {
  TAMSOVAR_KIND(btn_set_colorscheme, setting_toggle)
 public:
  void on_create() override;
  void flip() override;
};

class btn_healthbars : public setting_toggle {
  TAMSOVAR_KIND(btn_healthbars, setting_toggle)
 public:
  void on_create() override;
  bool lit() const override;
  void flip() override;
};

// Erase Progress: a single tap does nothing; a double tap restores every default and saves.
// The double tap is the only guard.
class btn_clear_progress : public button {
  TAMSOVAR_KIND(btn_clear_progress, button)
 public:
  void on_create() override;
  void on_double_tap() override;
};

}  // namespace tamsovar

// The speed button at the top left of the battle: a tap steps the game speed by 0.25 up to
// the maximum the permanent upgrades allow, then back to 1; a long press jumps to the
// maximum, also while the game is paused.
#pragma once

#include "ui/button.h"

namespace tamsovar {

inline constexpr double speed_button_x = 32, speed_button_y = 32;

class btn_gamespeed final : public button {
  TAMSOVAR_KIND(btn_gamespeed, button)
 public:
  double hold = 0;  // long-press counter: +2 a held frame, -1 every frame

  void on_create() override;
  void on_step() override;
  void on_tap() override;
  void on_hold() override;
  void on_draw(canvas&) override {}
  void on_draw_late(canvas& c) override;
  std::string label() const override { return "Speed"; }
  void describe(field_sink& out) const override;
};

// The speed after one tap at `speed` with the maximum `max_speed`.
double next_game_speed(double speed, double max_speed);

}  // namespace tamsovar

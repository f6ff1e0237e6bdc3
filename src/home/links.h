// The buttons that leave the game for a web page (the community chat, the maker's other
// game, the privacy policy, the game's store page) and the rating screen that asks for a
// rating. The addresses are settings of the build; the link opener only ever gets those.
#pragma once

#include "ui/button.h"
#include "home/menu_screen.h"

namespace tamsovar {

// The community chat: its picture, and once only a gift of 500 gems, paid before the link
// opens and saved with the next save. No click sound.
class btn_discord : public button {
  TAMSOVAR_KIND(btn_discord, button)
 public:
  void on_create() override;
  void on_tap() override;
  void on_step() override;  // the hint beside the picture is part of what takes the tap
  double face_frame() const override { return 0; }
  void on_draw(canvas& c) override;
  // The hint beside the picture while the gift is unclaimed.
  std::string label() const override;
};
inline constexpr double discord_bonus_gems = 500;

// The maker's other game, Quarrowind: offered only from a best stage of 20.
class btn_quarrowind_ad : public button {
  TAMSOVAR_KIND(btn_quarrowind_ad, button)
 public:
  void on_create() override;
  void on_tap() override;
  double face_frame() const override { return 0; }
  void on_draw(canvas&) override {}
  void on_draw_late(canvas& c) override;
};
inline constexpr double quarrowind_best_stage = 20;

class btn_privacypolicy : public button {
  TAMSOVAR_KIND(btn_privacypolicy, button)
 public:
  void on_create() override;
  void on_tap() override;
};

class btn_rate : public button {
  TAMSOVAR_KIND(btn_rate, button)
 public:
  void on_create() override;
  void on_tap() override;
};

// The rating screen's message, yellow over a black shadow, naming the first bonus code.
class show_menu_rate : public menu_screen {
  TAMSOVAR_KIND(show_menu_rate, menu_screen)
 public:
  void on_create() override;
  void on_draw(canvas& c) override;
};
extern const char* const rating_message;

}  // namespace tamsovar

// The home Guardians screen: the caption with the keys held, and one button per guardian that
// unlocks it and then raises its level, paid in guardian keys. Holding a button buys again
// and again.
#pragma once

#include "ui/button.h"
#include "home/menu_screen.h"

namespace tamsovar {

struct guardian_info;

class show_menu_guardians : public menu_screen {
  TAMSOVAR_KIND(show_menu_guardians, menu_screen)
 public:
  void on_create() override;
  void on_draw(canvas& c) override;
};

class guardian_menu_button : public button {
  TAMSOVAR_KIND(guardian_menu_button, button)
 public:
  const guardian_info* info = nullptr;
  double price = 0;  // keys for the next level

  void on_create() override;
  void on_tap() override;  // a held frame due to buy
  bool lit() const override;
  void on_draw(canvas& c) override;
  void describe(field_sink& out) const override;
  std::string label() const override;

  // Buys one level when the keys suffice.
  void purchase();

  static inline const kind_info btn_menu_shiva{"btn_menu_shiva", &kind_def};
  static inline const kind_info btn_menu_phoenix{"btn_menu_phoenix", &kind_def};
  static inline const kind_info btn_menu_ifrit{"btn_menu_ifrit", &kind_def};
  static inline const kind_info btn_menu_titan{"btn_menu_titan", &kind_def};
  static inline const kind_info btn_menu_djinn{"btn_menu_djinn", &kind_def};
  static inline const kind_info btn_menu_bahamut{"btn_menu_bahamut", &kind_def};
};

// A guardian's button kind on this screen (`btn_menu_shiva` ...), by its row of guardian_table().
const kind_info& guardian_menu_kind(const guardian_info& gi);

// A place for a guardian yet to come: "Guardian Hidden", grey, and nothing more.
class btn_menu_guardian_default : public button {
  TAMSOVAR_KIND(btn_menu_guardian_default, button)
 public:
  void on_create() override;
  bool lit() const override { return false; }
};

// The screen's contents: the caption and a button for each guardian, in two columns, each under
// its guardian's picture.
void build_guardians_menu(game& g);

}  // namespace tamsovar

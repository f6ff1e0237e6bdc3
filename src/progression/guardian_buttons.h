// The Guardians tab: one summon button per guardian in one column. A button lights up when
// its guardian is unlocked, fully charged and no guardian is on the field; holding it then
// summons that guardian once.
#pragma once

#include "progression/battle_menu.h"

namespace tamsovar {

struct guardian_info;

class guardian_button : public default_upgrade_button {
  TAMSOVAR_KIND(guardian_button, default_upgrade_button)
 public:
  const guardian_info* info = nullptr;

  void on_create() override;
  void on_hold() override;  // every held frame may summon; the lit test makes it once
  bool lit() const override { return usable(); }
  void on_draw(canvas& c) override;
  void describe(field_sink& out) const override;
  std::string label() const override;

  bool usable() const;
  // Charge gathered over charge needed, 0 to 1: how far the bar is filled.
  double charge_share() const;

  static inline const kind_info btn_guardian_shiva{"btn_guardian_shiva", &kind_def};
  static inline const kind_info btn_guardian_phoenix{"btn_guardian_phoenix", &kind_def};
  static inline const kind_info btn_guardian_ifrit{"btn_guardian_ifrit", &kind_def};
  static inline const kind_info btn_guardian_titan{"btn_guardian_titan", &kind_def};
  static inline const kind_info btn_guardian_djinn{"btn_guardian_djinn", &kind_def};
  static inline const kind_info btn_guardian_bahamut{"btn_guardian_bahamut", &kind_def};
};

// A cell for a guardian yet to come: "Guardian Hidden", grey, and nothing more.
class btn_guardian_default : public default_upgrade_button {
  TAMSOVAR_KIND(btn_guardian_default, default_upgrade_button)
 public:
  void on_create() override;
  bool lit() const override { return false; }
};

// Puts up the Guardians tab's buttons, one a guardian, top to bottom in the tab's order.
void build_guardians_tab(game& g);

}  // namespace tamsovar

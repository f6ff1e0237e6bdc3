// The permanent upgrades bought with gems at home: the base values every run starts its
// stats from, and the ceiling of the in-run game speed. One table holds what each sells;
// one button class serves every kind.
#pragma once

#include <span>

#include "ui/button.h"
#include "home/menu_screen.h"
#include "state/store.h"

namespace tamsovar {

// One permanent upgrade: its fields in the record, its step and cap, and its price rule.
// After a purchase that brings the level to L the price rises by rise_base + rise_per_level
// x L, and further by extra_fixed + extra_per_level x L while L is above extra_above.
struct perm_upgrade {
  const kind_info* kind;
  const char* label;
  const char* name;  // on one line, as the guidebook names it
  double store_record::*base;
  double step;
  double cap;
  double store_record::*cost;
  double store_record::*level;
  double rise_base, rise_per_level;
  double extra_above, extra_fixed, extra_per_level;
  bool percent;  // drawn with "%" after the value
};

// The thirteen, in the order the screen lays them out.
std::span<const perm_upgrade> perm_upgrades();
// The same rows, for the tunables table only.
std::span<perm_upgrade> tunable_perm_upgrades();
// The row of a kind; nullptr for a kind that is not one of them.
const perm_upgrade* perm_upgrade_of(const kind_info& k);

// The base value stands at its cap (within the tolerance of repeated decimal steps).
bool perm_capped(const store_record& s, const perm_upgrade& u);
// One purchase: the full price, the step, the level and the next price, or nothing at all.
// True when it happened.
bool buy_perm_upgrade(store_record& s, const perm_upgrade& u);
// The value as the button shows it: compact, with "%" where the table says.
std::string perm_value_text(const store_record& s, const perm_upgrade& u);

// A permanent upgrade button. Held, it buys on the first frame and then every tenth; in
// developer mode it buys every frame once held longer than 120 frames.
class btn_perm_upgrade : public button {
  TAMSOVAR_KIND(btn_perm_upgrade, button)
 public:
  const perm_upgrade* row = nullptr;
  double stat_cap = 0;
  double maxxed = 0;  // set once the base value reached the cap; never cleared while the screen lives

  void on_create() override;
  void on_step() override;
  void on_tap() override;
  bool lit() const override;
  void on_draw(canvas& c) override;
  void describe(field_sink& out) const override;

  static inline const kind_info btn_perm_attackdamage{"btn_perm_attackdamage", &kind_def};
  static inline const kind_info btn_perm_attackspeed{"btn_perm_attackspeed", &kind_def};
  static inline const kind_info btn_perm_maxhealth{"btn_perm_maxhealth", &kind_def};
  static inline const kind_info btn_perm_defense{"btn_perm_defense", &kind_def};
  static inline const kind_info btn_perm_regen{"btn_perm_regen", &kind_def};
  static inline const kind_info btn_perm_dodgechance{"btn_perm_dodgechance", &kind_def};
  static inline const kind_info btn_perm_criticalchance{"btn_perm_criticalchance", &kind_def};
  static inline const kind_info btn_perm_criticalmultiplier{"btn_perm_criticalmultiplier", &kind_def};
  static inline const kind_info btn_perm_lifestealchance{"btn_perm_lifestealchance", &kind_def};
  static inline const kind_info btn_perm_lifestealamount{"btn_perm_lifestealamount", &kind_def};
  static inline const kind_info btn_perm_luck{"btn_perm_luck", &kind_def};
  static inline const kind_info btn_perm_killgold{"btn_perm_killgold", &kind_def};
  static inline const kind_info btn_perm_gamespeed{"btn_perm_gamespeed", &kind_def};
};

class show_menu_upgrades : public menu_screen {
  TAMSOVAR_KIND(show_menu_upgrades, menu_screen)
 public:
  void on_create() override;
};

// The screen's contents: a button for each row, in two columns.
void build_perm_upgrades(game& g);

}  // namespace tamsovar

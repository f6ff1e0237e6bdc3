// The Items tab: one button per item the player holds. A use takes one from the stock and
// acts at once (health, attack damage) or lengthens a timed effect. Items stay usable while
// the game is paused; only a finished run blocks them.
#pragma once

#include <span>

#include "progression/battle_menu.h"
#include "state/store.h"

namespace tamsovar {

class item_button;

struct run_item_info {
  const kind_info* kind;
  const char* label;
  double store_record::*held;
  bool heals;  // usable only below full health
  bool fast;   // a long hold uses it every frame after 120
  void (*use)(item_button&);
  const char* log_text;
};

class item_button : public default_upgrade_button {
  TAMSOVAR_KIND(item_button, default_upgrade_button)
 public:
  const run_item_info* info = nullptr;

  void on_create() override;
  void on_tap() override;  // a held frame due to act
  bool lit() const override { return usable(); }
  void on_draw(canvas& c) override;

  bool usable() const;
  // The count shown after the "x".
  double shown_count() const;

  static inline const kind_info btn_item_potion{"btn_item_potion", &kind_def};
  static inline const kind_info btn_item_megapotion{"btn_item_megapotion", &kind_def};
  static inline const kind_info btn_item_monsterlure{"btn_item_monsterlure", &kind_def};
  static inline const kind_info btn_item_chicken{"btn_item_chicken", &kind_def};
  static inline const kind_info btn_item_focuspill{"btn_item_focuspill", &kind_def};
  static inline const kind_info btn_item_vampirefang{"btn_item_vampirefang", &kind_def};
  static inline const kind_info btn_item_clover{"btn_item_clover", &kind_def};
  static inline const kind_info btn_item_lampoil{"btn_item_lampoil", &kind_def};
  static inline const kind_info btn_item_healingsalve{"btn_item_healingsalve", &kind_def};
  static inline const kind_info btn_item_all{"btn_item_all", &kind_def};
};

// The single items in the tab's order, then Use All.
std::span<const run_item_info> run_item_table();
// Puts up the Items tab's buttons, Use All among them: two to a row, in the table's order.
void build_items_tab(game& g);

}  // namespace tamsovar

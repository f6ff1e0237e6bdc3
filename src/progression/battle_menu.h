// The in-run menu under the battlefield: the panel, the three tabs that sit on its top edge,
// and the parent kind of every button a tab puts up. The battle room is entered afresh for
// every stage, so all of it is built again at each stage start and reopens the tab last
// chosen.
#pragma once

#include "ui/button.h"

namespace tamsovar {

class hud;

// Where the menu stands: the panel fills the band under the ground strip; the tabs stand on
// the lower dirt of the ground strip, just over the panel's rail.
inline constexpr double menu_panel_top = 624;
inline constexpr double menu_tab_y = 606;
// The grid of a tab's buttons: two columns of rows 28 px high.
inline constexpr double menu_button_w = 232, menu_button_h = 28;
double menu_column_x(int column);
double menu_row_y(int row);

// Every button a tab creates: gold upgrades, items, in-run guardians. A tab removes every
// instance of this kind before it puts up its own.
class default_upgrade_button : public button {
  TAMSOVAR_KIND(default_upgrade_button, button)
 public:
  void on_create() override;

 protected:
  // The face and the label at the left on two lines; the kinds add what they show at the
  // right, up to right_edge().
  void draw_left_label(canvas& c) const;
  double right_edge() const { return x + face_width() / 2 - 8; }
};

class menu_panel : public instance {
  TAMSOVAR_KIND(menu_panel, instance)
 public:
  void on_create() override;
};

// One class for the three tabs, each a kind with its two values: the one kept in the store
// for the next stage (0, 1, 2) and the one the stage controller shows (0, 2, 3).
class tab_button final : public button {
  TAMSOVAR_KIND(tab_button, button)
 public:
  double store_tab = 0;
  double hud_tab = 0;
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_tap() override;
  bool lit() const override;
  void describe(field_sink& out) const override;

  static inline const kind_info btn_upgrades{"btn_upgrades", &kind_def};
  static inline const kind_info btn_items{"btn_items", &kind_def};
  static inline const kind_info btn_guardians{"btn_guardians", &kind_def};

 private:
  void build();
  // The stage controller lit() reads, as the world's first() would answer: a controller found
  // stays while still_first_hud() says so; none found stays none while no instance was made.
  // hud_at_ is the count of destroyed controllers when one was found, or the world's made()
  // plus one when none was (0: not yet looked).
  mutable const hud* hud_ = nullptr;
  mutable uint64_t hud_at_ = 0;
  [[gnu::noinline]] const hud* find_hud() const;  // kept off the step's own path
};

// The stage controller of the room, or null.
hud* battle_hud(game& g);
// True while a stage controller exists and holds the game paused.
bool battle_paused(game& g);
// True once the run has ended.
bool battle_over(game& g);

// Puts the menu into the battle room: the panel, the tabs, the pause and speed buttons.
void place_battle_menu(game& g);

}  // namespace tamsovar

// The buttons that lead between the home screen, the menu screens, the story and the battle.
#pragma once

#include <string_view>

#include "ui/button.h"

namespace tamsovar {

// Start Run: entering the home screen prepares a fresh run, whatever run was in progress,
// and saves it 3 frames later, so a run survives a restart but not a visit home.
class btn_start_run : public button {
  TAMSOVAR_KIND(btn_start_run, button)
 public:
  void on_create() override;
  void on_timer(int n) override;
  void on_tap() override;
};
void draw_best_stage(canvas& c, const btn_start_run& b);

// Home on the game-over panel: no save of its own (the run's end has saved).
class btn_home : public button {
  TAMSOVAR_KIND(btn_home, button)
 public:
  void on_create() override;
  void on_tap() override;
};

// Home on the menu screens: saves first.
class btn_home_menu : public button {
  TAMSOVAR_KIND(btn_home_menu, button)
 public:
  void on_create() override;
  void on_tap() override;
  void on_key_down(std::string_view key) override;  // Escape: the way back, as a tap
};

// Where a Home button leads: the rating screen once per start of the game when the run
// count is exactly the trigger (6 leaving a game over, 7 leaving a menu), else home. It
// marks the offer as made.
std::string_view home_destination(store_record& s, double rating_runs);
inline constexpr double rating_runs_gameover = 6;
inline constexpr double rating_runs_menu = 7;

// The plain navigation buttons of the home screen: one class serving a table of kinds, each
// with its label and the room it leads to.
class nav_button : public button {
  TAMSOVAR_KIND(nav_button, button)
 public:
  std::string_view target;
  void on_create() override;
  void on_tap() override;

  static inline const kind_info btn_perm_upgrades{"btn_perm_upgrades", &kind_def};
  static inline const kind_info btn_perm_items{"btn_perm_items", &kind_def};
  static inline const kind_info btn_cards{"btn_cards", &kind_def};
  static inline const kind_info btn_guardians_menu{"btn_guardians_menu", &kind_def};
  static inline const kind_info btn_bestiary{"btn_bestiary", &kind_def};
  static inline const kind_info btn_settings{"btn_settings", &kind_def};
  static inline const kind_info btn_statistics{"btn_statistics", &kind_def};
  static inline const kind_info btn_credits{"btn_credits", &kind_def};
  static inline const kind_info btn_guidebook{"btn_guidebook", &kind_def};
  static inline const kind_info btn_tower{"btn_tower", &kind_def};
};

// Makes a navigation button of kind k.
nav_button* create_nav_button(game& g, const kind_info& k, double x, double y);

}  // namespace tamsovar

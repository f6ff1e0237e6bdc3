// The pause button and the pause menu it opens: resume, abandon, the run's setting toggles
// and the equipped cards. Every piece of the menu goes in the first frame the game runs
// again, whichever way the pause ended.
#pragma once

#include "ui/button.h"

namespace tamsovar {

inline constexpr double pause_button_x = 32, pause_button_y = 88;

// Grey while the game runs, lit while it is paused; drawn until the run ends. A tap pauses a
// running game, and otherwise lifts any pause (the menu's, a level-up's or an event's).
class btn_pause final : public button {
  TAMSOVAR_KIND(btn_pause, button)
 public:
  void on_create() override;
  void on_step() override;
  void on_tap() override;
  // Escape and P open the pause menu and close it again; a level-up or an event, which wait
  // for a choice, and a finished run ignore them.
  void on_key_down(std::string_view key) override;
  bool lit() const override;
  void on_draw(canvas&) override {}
  void on_draw_late(canvas& c) override;
  std::string label() const override { return "Pause"; }
};

// A piece of the pause menu: drawn over the pause veil, gone once the game is not paused.
class pause_menu_item : public button {
  TAMSOVAR_KIND(pause_menu_item, button)
 public:
  void on_create() override;
  void on_step() override;
  void on_draw(canvas&) override {}
  void on_draw_late(canvas& c) override { button::on_draw(c); }
};

class btn_resume : public pause_menu_item {
  TAMSOVAR_KIND(btn_resume, pause_menu_item)
 public:
  void on_create() override;
  void on_tap() override;
};

// Ends the run as a death does; a single tap does nothing.
class btn_abandon_run : public pause_menu_item {
  TAMSOVAR_KIND(btn_abandon_run, pause_menu_item)
 public:
  void on_create() override;
  void on_double_tap() override;
};

// One equipped card slot (0 to 3), read afresh every frame.
class card_show_pause : public pause_menu_item {
  TAMSOVAR_KIND(card_show_pause, pause_menu_item)
 public:
  double my_slot = 0;
  double my_id = 0;
  void on_create() override;
  void on_step() override;
  void on_draw_late(canvas& c) override;
  std::string label() const override;
  void describe(field_sink& out) const override;
};

// Pauses the battle and puts up the menu.
void open_pause_menu(game& g);

// The player left the game (another window, minimised, a hidden page) or came back. Leaving
// pauses a running battle as the pause button does, so he returns to the pause menu, and
// quiets both audio groups; coming back restores them from the sound settings. Nothing is
// saved either way.
void focus_changed(game& g, bool focused);

}  // namespace tamsovar

// Random events: a landmark on the Knight's path (a stone well or an iron forge) opens a
// dialog that pauses the battle and asks whether he takes the chance. "Yes" draws one
// outcome that changes his stats for the rest of the run; "No" passes. The setting
// store.auto_event answers by itself: 0 waits for the player, 1 accepts, 2 declines.
#pragma once

#include <span>
#include <string>

#include "ui/button.h"
#include "platform/instance.h"

namespace tamsovar {

// The title of each landmark's dialog.
inline constexpr const char* well_event_kind = "Well of Fortune";
inline constexpr const char* forge_event_kind = "Iron Forge";

// What a landmark shares: it stands on the ground, scrolls with it, and opens its dialog the
// first time the Knight touches it while the game runs.
class event_landmark : public instance {
  TAMSOVAR_KIND(event_landmark, instance)
 public:
  double used = 0;  // 1 once the Knight has touched it

  void on_step() override;
  std::span<const kind_info* const> touch_kinds() const override;
  void on_touch(instance& other) override;
  void describe(field_sink& out) const override { out.number("used", used); }

 protected:
  // The set-up both share: gone on boss stages, still, clear of the scenery.
  void place(const char* sprite);
  virtual const char* event_kind() const = 0;
};

class event_well : public event_landmark {
  TAMSOVAR_KIND(event_well, event_landmark)
 public:
  void on_create() override { place("spr_event_well"); }

 protected:
  const char* event_kind() const override { return well_event_kind; }
};

class event_ironforge : public event_landmark {
  TAMSOVAR_KIND(event_ironforge, event_landmark)
 public:
  void on_create() override { place("spr_event_ironforge"); }

 protected:
  const char* event_kind() const override { return forge_event_kind; }
};

// The dialog: pauses the battle while it is open, tells the scene and then the outcome, and
// puts up its Yes and No buttons.
// Where the event dialog writes its message, centred on the dialog's x, in the main font: the
// feel layer's outcome signs follow its lines.
struct event_message_layout {
  static constexpr double top = 92 + 64, wrap = 340, line_height = 21;
};

class event_handler : public instance {
  TAMSOVAR_KIND(event_handler, instance)
 public:
  std::string event_kind;
  std::string event_message;

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_draw(canvas&) override {}
  void on_draw_late(canvas& c) override;
  std::string label() const override { return event_kind; }
  void describe(field_sink& out) const override;

  // Removes the dialog and lifts its pause.
  void close();

 private:
  // Whether the pause in force is still the dialog's own. Once anything else lifted it
  // (the pause button), a later pause belongs to whoever set it, and closing leaves it.
  bool holds_pause_ = true;
};

// The dialog's buttons share this: drawn over the dialog, gone once no dialog is open.
class event_button : public button {
  TAMSOVAR_KIND(event_button, button)
 public:
  void on_create() override;
  void on_step() override;
  void on_draw(canvas&) override {}
  void on_draw_late(canvas& c) override { button::on_draw(c); }

 protected:
  event_handler* dialog() const;
  // "No" and "Ok": the click, and the dialog goes.
  void dismiss();
};

class btn_event_yes : public event_button {
  TAMSOVAR_KIND(btn_event_yes, event_button)
 public:
  double chosen = 0;
  double event_outcome = 0;

  void on_create() override;
  void on_tap() override { alarm[0] = 3; }
  void on_timer(int n) override;
  void describe(field_sink& out) const override;
};

class btn_event_no : public event_button {
  TAMSOVAR_KIND(btn_event_no, event_button)
 public:
  void on_create() override;
  void on_tap() override { dismiss(); }
  void on_timer(int n) override;
};

class btn_event_continue : public event_button {
  TAMSOVAR_KIND(btn_event_continue, event_button)
 public:
  void on_create() override;
  void on_tap() override { dismiss(); }
  void on_timer(int n) override;
};

// The scene each landmark's dialog tells first.
std::string event_scene(const std::string& kind);
// Applies outcome `n` of the kind to the record and returns its text (empty for an outcome
// the kind does not have).
std::string apply_event_outcome(store_record& s, const std::string& kind, int n);
// How many outcomes the kind has, each as likely.
int event_outcome_count(const std::string& kind);

}  // namespace tamsovar

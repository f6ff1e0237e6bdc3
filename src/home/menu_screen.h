// The screen objects of the menu screens: each draws the backdrop, its title and its fixed
// texts; the buttons on the screen are instances of their own.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/instance.h"
#include "state/store.h"

namespace tamsovar {

// A menu screen's common frame. Screens whose contents are still to come stand as this alone:
// their title, the gem balance and the way home.
class menu_screen : public instance {
  TAMSOVAR_KIND(menu_screen, instance)
 public:
  std::string heading;     // drawn at the top; empty for none
  bool show_gems = true;   // the gem balance, top right
  bool show_keys = false;  // the skull-key count instead
  std::string body;        // a centred message under the title
  colour body_top = c_white, body_bottom = c_white;
  double panel_bottom = 700;  // where the framed panel behind the contents ends

  void on_create() override { depth = 100; }
  void on_draw(canvas& c) override;
  void describe(field_sink& out) const override { out.text("heading", heading); }

 protected:
  void draw_frame(canvas& c) const;  // backdrop, topper, title and balance
};

class show_menu_settings : public menu_screen {
  TAMSOVAR_KIND(show_menu_settings, menu_screen)
 public:
  void on_create() override;
};

// Eight lifetime counters.
class show_menu_statistics : public menu_screen {
  TAMSOVAR_KIND(show_menu_statistics, menu_screen)
 public:
  void on_create() override;
  void on_draw(canvas& c) override;
};

// The credit lines, and a rain of gems that pay one each when caught.
class show_menu_credits : public menu_screen {
  TAMSOVAR_KIND(show_menu_credits, menu_screen)
 public:
  void on_create() override;
  void on_timer(int n) override;
  void on_draw(canvas& c) override;
};

// Four pages; entering the screen always shows the first.
class show_menu_guidebook : public menu_screen {
  TAMSOVAR_KIND(show_menu_guidebook, menu_screen)
 public:
  double tab = 0;
  void on_create() override;
  void on_draw(canvas& c) override;
  void describe(field_sink& out) const override;
};

class show_menu_tower : public menu_screen {
  TAMSOVAR_KIND(show_menu_tower, menu_screen)
 public:
  void on_create() override;
};

// The eight lines of the statistics screen, label and counter text, in order.
struct statistics_line {
  const char* label;
  double store_record::*counter;
};
std::span<const statistics_line> statistics_lines();
// The eight lines as shown: each label with its counter in compact form.
std::vector<std::string> statistics_texts(const store_record& s);

// The credits: sixteen lines of role, "by" and name, then the closing thanks.
std::span<const char* const> credit_lines();

}  // namespace tamsovar

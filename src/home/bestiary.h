// The bestiary: a picture book of every enemy kind, one entry at a time, stepped
// through in a ring. A fixed catalogue: nothing in it depends on kills or progress.
#pragma once

#include <span>
#include <string>

#include "ui/button.h"
#include "home/menu_screen.h"

namespace tamsovar {

struct enemy_row;

// One entry: the bestiary's own name and type text, the creature it shows (its figure is
// that kind's animation, so the book cannot drift from the battle), and a line about it.
struct bestiary_entry {
  const char* name_text;
  const enemy_row* creature;
  const char* description;
};
std::span<const bestiary_entry> bestiary_entries();

// The entry view: the figure, animated at three quarters of its speed, then the name and
// type and the description under it.
class show_bestiary : public instance {
  TAMSOVAR_KIND(show_bestiary, instance)
 public:
  double my_id = 0;
  double total_ids = 0;
  std::string myName, myDesc;

  void on_create() override;
  void on_step() override { set_bestiary(); }
  void on_draw(canvas& c) override;
  std::string label() const override { return myName; }
  void describe(field_sink& out) const override;

  // Shows the entry of my_id (an id outside the book changes nothing) and sets total_ids.
  void set_bestiary();
};

class show_menu_bestiary : public menu_screen {
  TAMSOVAR_KIND(show_menu_bestiary, menu_screen)
 public:
  void on_create() override;
};

// The forward step, labelled "Next".
class btn_bestiary_last : public button {
  TAMSOVAR_KIND(btn_bestiary_last, button)
 public:
  void on_create() override;
  void on_tap() override;
};

// The backward step, labelled "Last".
class btn_bestiary_next : public button {
  TAMSOVAR_KIND(btn_bestiary_next, button)
 public:
  void on_create() override;
  void on_tap() override;
};

}  // namespace tamsovar

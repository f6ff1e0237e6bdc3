// The card screens: the collection (the four equip slots, the library of ten, and the buy,
// equip and upgrade buttons), the single opening and the bulk opening.
#pragma once

#include <array>

#include "ui/button.h"
#include "state/card_book.h"
#include "home/menu_screen.h"

namespace tamsovar {

// The collection's screen object: its headings and the library's selection.
class show_menu_cards : public menu_screen {
  TAMSOVAR_KIND(show_menu_cards, menu_screen)
 public:
  double card_selected = 0;  // the selected library card's id, 0 for none
  void on_create() override;
  void on_draw(canvas& c) override;
  void describe(field_sink& out) const override;
};

// Both opening screens: the gem balance over the backdrop.
class show_menu_opencard : public menu_screen {
  TAMSOVAR_KIND(show_menu_opencard, menu_screen)
 public:
  void on_create() override;
  void on_draw(canvas& c) override;
};

// A library cell. Any press clears the selection two frames on (unless an upgrade has just
// been made); a release over an owned card selects it four frames on, so a tap on a card
// selects it and a tap anywhere else clears.
class card_slot : public instance {
  TAMSOVAR_KIND(card_slot, instance)
 public:
  double my_id = 0;
  double selected = 0;
  void on_create() override;
  void on_press_anywhere() override { alarm[0] = 2; }
  void on_release() override { alarm[1] = 4; }
  void on_timer(int n) override;
  void on_draw(canvas& c) override;
  std::string label() const override;
  void describe(field_sink& out) const override;
};

// An equip slot (0 to 3 for slots 1 to 4): shows what its slot field holds; a tap on a card
// takes it off, a tap on a locked empty slot buys the slot.
class card_active : public instance {
  TAMSOVAR_KIND(card_active, instance)
 public:
  double my_slot = 0;
  double my_id = 0;
  void on_create() override;
  void on_step() override;
  void on_press() override;
  void on_draw(canvas& c) override;
  std::string label() const override;
  void describe(field_sink& out) const override;

 private:
  int index() const;
};

// Buys one card and opens it. Entering a screen with it saves the game.
class btn_card_buy : public button {
  TAMSOVAR_KIND(btn_card_buy, button)
 public:
  void on_create() override;
  bool lit() const override;
  void on_tap() override;
  void on_draw(canvas& c) override;
};

// Buys as many cards as the gems cover; absent below three.
class btn_card_buy_max : public button {
  TAMSOVAR_KIND(btn_card_buy_max, button)
 public:
  double maxCards = 0;
  void on_create() override;
  void on_step() override;
  bool lit() const override;
  void on_tap() override;
  void on_draw(canvas& c) override;
  void describe(field_sink& out) const override;
};

// Puts the selected library card into the first free usable slot.
class btn_card_equip : public button {
  TAMSOVAR_KIND(btn_card_equip, button)
 public:
  void on_create() override;
  bool lit() const override;
  void on_tap() override;
};

// Merges four copies of the selected card into its next level; held, it repeats, and it
// saves in every held frame.
class btn_card_upgrade : public button {
  TAMSOVAR_KIND(btn_card_upgrade, button)
 public:
  double upgradeCost = 5;
  double keepSelected = 0;  // frames the library keeps its selection through a press
  void on_create() override;
  void on_step() override;
  void on_hold() override;
  bool lit() const override;
  void on_tap() override;
  void on_draw(canvas& c) override;
  void describe(field_sink& out) const override;
};

// The card a single purchase opens: drawn and put in the collection when the screen opens,
// shown closed, and turned over ten frames later.
class card_open : public instance {
  TAMSOVAR_KIND(card_open, instance)
 public:
  double opened = 0;
  double my_id = 0;
  void on_create() override;
  void on_timer(int n) override;
  void on_draw(canvas& c) override;
  std::string label() const override;
  void describe(field_sink& out) const override;
};

// The bulk opening: every affordable card at once, and the count of each kind.
class card_open_max : public instance {
  TAMSOVAR_KIND(card_open_max, instance)
 public:
  double total = 0;
  std::array<double, card_kinds> received{};
  void on_create() override;
  void on_draw(canvas& c) override;
  void describe(field_sink& out) const override;
};

// Back to the collection once the card has been turned over.
class btn_card_done : public button {
  TAMSOVAR_KIND(btn_card_done, button)
 public:
  void on_create() override;
  bool lit() const override;
  void on_tap() override;
};

class btn_card_done_max : public button {
  TAMSOVAR_KIND(btn_card_done_max, button)
 public:
  void on_create() override;
  void on_tap() override;
};

// The collection and the two opening screens.
void install_card_rooms(game& g);

// Where the collection places its pieces.
struct card_layout {
  static constexpr double slot_y = 231, slot_x0 = 72, slot_dx = 112;
  static constexpr double library_y0 = 398, library_dy = 142, library_x0 = 64, library_dx = 88;
};

}  // namespace tamsovar

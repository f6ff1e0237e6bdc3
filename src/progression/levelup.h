// The level-up screen: opened (with the battle paused) when the experience reaches the next
// level, it offers three different perks on cards; a tap on a card takes that perk and lets
// the battle run again. A reroll button, paid for with an advertisement, redraws the offer,
// and with auto-perk on the top card takes itself.
#pragma once

#include <string>

#include "progression/pause_menu.h"
#include "progression/perks.h"

namespace tamsovar {

// A member of the pause family that is no button: it has no face and an empty tap box.
class show_levelup : public def_pause_menu {
  TAMSOVAR_KIND(show_levelup, def_pause_menu)
 public:
  double slot_1 = 0, slot_2 = 0, slot_3 = 0;  // the offered perk ids
  // The draw range: ids 1 to perk_count, the last weighing 0.99 of the others' 1.
  double total_choices = perk_count - 0.01;
  double ray_angle = 0;  // turn of the light rays behind the title

  // Raises the level, carries the XP over and sets the next threshold; the offer follows a
  // frame later.
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_draw(canvas&) override {}
  void on_draw_late(canvas& c) override;
  void describe(field_sink& out) const override;

  // Replaces the cards with a fresh draw of three different perks below their caps.
  void draw_offers();
  // Draws the offer again two frames from now (after a reroll).
  void reroll_soon() { alarm[0] = 2; }
};

// One offered perk. It fades in and ignores taps until it is fully shown.
class btn_lvl_upgrade : public def_pause_menu {
  TAMSOVAR_KIND(btn_lvl_upgrade, def_pause_menu)
 public:
  double my_id = 0;  // the perk it offers, set by the screen right after creating it
  std::string myHeader, myInfo, myLevel;
  double isNew = 0;  // 1 when the perk has not been taken yet this run

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_tap() override { alarm[1] = 1; }
  void on_draw(canvas&) override {}
  void on_draw_late(canvas& c) override;
  std::string label() const override { return myHeader; }
  void describe(field_sink& out) const override;

  // Fills the card's texts from its perk and the perk's current level.
  void level_set_slot();
  // Takes the perk: its level and effect, the battle runs again, and a chained level-up
  // opens the next screen at once.
  void pick();
};

// Redraws the offer for an advertisement; faint, and deaf to taps, while none is loaded.
class btn_reroll : public def_pause_menu {
  TAMSOVAR_KIND(btn_reroll, def_pause_menu)
 public:
  void on_create() override;
  void on_step() override;
  void on_tap() override;
  void on_draw(canvas&) override {}
  void on_draw_late(canvas& c) override { button::on_draw(c); }
  void describe(field_sink& out) const override { out.number("alpha", image_alpha); }
};

// Where the cards stand, top to bottom, and the reroll button below them.
inline constexpr double levelup_card_x = 240;
inline constexpr double levelup_card_y[3] = {256, 364, 472};
inline constexpr double levelup_reroll_y = 564;  // its box ends above the menu tabs (588)

}  // namespace tamsovar

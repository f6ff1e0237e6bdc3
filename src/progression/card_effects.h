// What equipped cards bring into a battle: the magic orb that circles the Knight, the flying
// axe he throws, the fury wave his rage releases, and the gold a critical hit pays. The
// stage-start effects of the other cards live with the stage controller (run/hud.cpp).
#pragma once

#include <span>

#include "platform/instance.h"

namespace tamsovar {

class hud;
class player;
class default_enemy;

// The side-weapon perk's bonus to every card attack at the record's perk level.
double side_weapon_bonus(const store_record& s);
// After each of the Knight's critical hits: the Critical Gold card pays its gold.
void check_critgold(store_record& s);

// Shared by the three card attacks: the stage's controller and Knight, found on first use.
class card_attack : public instance {
  TAMSOVAR_KIND(card_attack, instance)
 public:
  std::span<const kind_info* const> touch_kinds() const override;

 protected:
  hud* controller();
  player* knight();
  // True while the run goes on and the battle is not frozen.
  bool fighting();
  // The blow every card attack lands: health lost, the hit sound, the number over the enemy.
  void strike(default_enemy& e, double damage);

 private:
  hud* hud_ = nullptr;
  player* knight_ = nullptr;
};

// Circles the Knight and strikes what it passes, at most once per 15 frames. It
// never sets an enemy's hurt window, so it never gets in the way of the Knight's blows.
class weapon_orb : public card_attack {
  TAMSOVAR_KIND(weapon_orb, card_attack)
 public:
  double angle = 0;  // degrees, counter-clockwise from the right
  double angle_rate = 2.5;
  double distance = 84;
  double stun = 0;  // frames until it may hit again
  void on_create() override;
  void on_step() override;
  void on_touch(instance& other) override;
  void describe(field_sink& out) const override;
  // Where it circles around: right of the Knight's chest (his position is his feet), so it
  // hardly dips behind the in-run menu.
  static constexpr double centre_dx = 11, centre_dy = -44;
};

// Thrown up and ahead, it falls onto the first enemy in its way and strikes one unshielded
// enemy once. It flies on for 80 frames whatever the pause or the game speed.
class attack_player_axe : public card_attack {
  TAMSOVAR_KIND(attack_player_axe, card_attack)
 public:
  double mySpeed = 6;
  double used = 0;
  double drift = 0;  // leftward pull once it is over its target
  void on_create() override;
  void on_step() override;
  void on_touch(instance& other) override;
  void describe(field_sink& out) const override;
};

// A wave of rage rolling right from the Knight: it strikes every unshielded enemy it passes
// each time that enemy's hurt window has run out, and fades after leaving the field.
class attack_player_fury : public card_attack {
  TAMSOVAR_KIND(attack_player_fury, card_attack)
 public:
  void on_create() override;
  void on_step() override;
  void on_touch(instance& other) override;
  void on_draw(canvas& c) override;
  void describe(field_sink& out) const override;
};

}  // namespace tamsovar

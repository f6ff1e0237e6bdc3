// The parent of every enemy (and of the loot chest): the fields the Knight, the guardians,
// the card weapons and the stage-clear test read, and the shared operations every enemy
// kind runs. The kinds themselves are rows of one table (battlefield/enemies.h).
#pragma once

#include <cmath>
#include <string>

#include "platform/instance.h"

namespace tamsovar {

class hud;
class player;
struct enemy_row;

// How an enemy strikes, and so which attack object it releases and how far it reaches.
enum class enemy_attack { melee, projectile, slowing, poisoning };
// What the dump shows of it, under the names the dump has always had: ranged (0 melee,
// 1 projectile, 2 slowing or poisoning), attack_slow and attack_poison (1 or 0).
struct attack_dump {
  double ranged, attack_slow, attack_poison;
};
attack_dump dump_of(enemy_attack a);

// Where the feet of everything on the battlefield stand (the ground surface).
constexpr double battle_ground_y = 560;

// The gap between the boxes of a and b, 0 when they overlap (across, down, or the straight
// line between the nearest corners); an instance without a box counts as the point where it
// stands.
double box_gap(const instance& a, const instance& b);

// box_gap(a, b) <= reach (at_most) or < reach (below), asked by every enemy of a wave and the
// Knight every frame. Most of a wave waits further along than any reach, which the gap across
// already tells: the whole gap is never less than it (it is the gap across itself, or the gap
// down when that is 0, or the hypotenuse of the two, which a faithfully rounded hypot never
// makes shorter than a leg), so the heights are only worked out for the few near enough.
namespace detail {
inline double gap_across(const instance& a, const instance& b) {
  double al, ar, bl, br;
  a.box_across(al, ar);
  b.box_across(bl, br);
  double dx = 0;  // the larger of 0 and the two gaps, the first of equals kept
  if (dx < bl - ar) dx = bl - ar;
  if (dx < al - br) dx = al - br;
  return dx;
}
inline double gap_with_down(const instance& a, const instance& b, double dx) {
  double at, ab, bt, bb;
  a.box_down(at, ab);
  b.box_down(bt, bb);
  double dy = 0;
  if (dy < bt - ab) dy = bt - ab;
  if (dy < at - bb) dy = at - bb;
  return dx == 0 ? dy : dy == 0 ? dx : std::hypot(dx, dy);
}
}  // namespace detail
inline bool box_gap_at_most(const instance& a, const instance& b, double reach) {
  const double dx = detail::gap_across(a, b);
  return !(dx > reach) && detail::gap_with_down(a, b, dx) <= reach;
}
inline bool box_gap_below(const instance& a, const instance& b, double reach) {
  const double dx = detail::gap_across(a, b);
  return !(dx >= reach) && detail::gap_with_down(a, b, dx) < reach;
}

class default_enemy : public instance {
  TAMSOVAR_KIND(default_enemy, instance)
 public:
  // What every step reads comes first: it shares the last cache line of the instance part and
  // the next one (see instance.h). The stage controller and the Knight are found once at
  // set-up: they, the wave and its enemies all end together with the battle room. Null when a
  // test stages an enemy alone.
  double hp = 0;             // lowered by every damage source
  double attack_buffer = 0;  // attack charge
  double attack_buffer_cap = 0;
  double boss = 0;     // 1 for the bosses
  double damaged = 0;  // hurt window in frames; hitters set it (the Knight sets 10)
  double frozen = 0;   // frames left frozen (freezing attacks set 180)
  double burning = 0;  // frames left burning (fire sets 180)
 protected:
  hud* hud_ = nullptr;
  player* player_ = nullptr;

 public:
  enemy_attack attack = enemy_attack::melee;  // from its row; the loot chest strikes no one
  double shield = 0;                          // the Knight's hits it still absorbs
  double maxhp = 0;                           // the 100% mark of the health bar
  double attack_damage = 0;                   // handed to each attack object it releases
  std::string myName;                         // display name, drawn above the health bar

  // The row of the enemy table it was made from; null for the loot chest.
  virtual const enemy_row* table_row() const { return nullptr; }

  // The shared operations, run by every enemy kind in its own context (myName set first).
  void enemy_create();               // the set-up: scaling, attack kind, shields, spacing
  void enemy_step();                 // per-frame logic: scroll, countdowns, attacks, death
  void enemy_draw(canvas& c) const;  // the enemy with its freeze, burn, hurt and shield looks
  void enemy_show_healthbar(canvas& c) const;
  void enemy_burn();  // one burn tick

  void describe(field_sink& out) const override;
  std::string label() const override { return myName; }

 protected:
  // The gap between its box and the Knight's (0 when they overlap); huge with no Knight.
  double knight_gap() const;
  // Its middle: where it is hit, bleeds and drops its loot from.
  double centre_y() const { return y - sprite_height() / 2; }
  // Becomes its death animation and leaves its loot.
  void die();
  // Sends its attack object at the Knight.
  void release_attack();

 private:
  // The parts of enemy_step past its counters (see there).
  inline bool charge(double speed);  // charges while the Knight is in reach; true when it strikes now
  void burn_and_charge(double speed);
  void strike();
  void end_step();
  void boss_end_step();
};

// What a slain enemy becomes: plays the kind's death animation, pays the kill gold when
// created, and holds the stage open until it has played out.
class enemy_death : public instance {
  TAMSOVAR_KIND(enemy_death, instance)
 public:
  void on_create() override;
  void on_step() override;
  void on_animation_end() override { remove(); }

 private:
  hud* hud_ = nullptr;
};

}  // namespace tamsovar

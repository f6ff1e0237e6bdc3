// The parent of every enemy (and of the loot chest): the fields the Knight, the guardians,
// the card weapons and the stage-clear test read, and the shared operations every enemy
// kind runs. The kinds themselves are rows of one table (battlefield/enemies.h).
#pragma once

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

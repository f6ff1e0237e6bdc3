// The enemy kinds, regular ones and bosses, one row each, written in enemy_kinds.def. Every
// kind is a thin shell over the shared operations of default_enemy; a row holds what differs.
#pragma once

#include <span>
#include <string_view>

#include "battlefield/default_enemy.h"

namespace tamsovar {

struct enemy_row : kind_info {
  const char* file;  // where the row is written, as the compiler named the file
  int line;
  const char* display_name;         // myName
  double (*base_hp)(double stage);  // health before the set-up scales it
  double attack_buffer_cap;
  double cap_jitter;  // the cap loses a random real in [0, jitter) per instance
  double attack_damage;
  bool boss;
  enemy_attack attack;
  double lift;           // how far above the ground it stands (below, when negative)
  double damage_growth;  // added to its attack damage each time its timer finds the Knight near
  bool stage_shield;     // starts shielded by round(stage / 4)
  const char* sprite;
  const char* death_sprite;
  bool mushroom_slayer = false;  // its kill counts for the Mushroom Slayer challenge
  // Tunable: a tune file may set them at start, before any game runs (src/tunables.h).
  mutable double hp_factor = 1, damage_factor = 1;
};

// enemy_mushroom, enemy_goblin and every other kind, one for each line of enemy_kinds.def.
#define TAMSOVAR_ENEMY(kind, ...) extern const enemy_row kind;
#include "battlefield/enemy_kinds.def"
#undef TAMSOVAR_ENEMY

// All of them, in the order of enemy_kinds.def: regular kinds first.
std::span<const enemy_row* const> enemy_rows();
// The row whose display name this is; null for a name no kind carries (the loot chest's).
const enemy_row* enemy_row_named(std::string_view name);

// The class every row's instances are: sets the row's five values, then the shared set-up.
// It names no kind of its own, so a query by `enemy` is a query by default_enemy and also
// finds the loot chest: walk default_enemy and ask table_row() when the row matters.
class enemy : public default_enemy {
 public:
  const enemy_row& row() const { return static_cast<const enemy_row&>(*kind); }
  const enemy_row* table_row() const override { return &row(); }
  void on_create() override;
  void on_step() override { enemy_step(); }
  void on_timer(int n) override;
  void on_draw(canvas& c) override { enemy_draw(c); }
};

// Creates one enemy of a kind at a room position (it then places itself).
enemy* spawn_enemy(game& g, const enemy_row& row, double x, double y);

}  // namespace tamsovar

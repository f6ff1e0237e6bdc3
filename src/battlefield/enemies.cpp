#include "battlefield/enemies.h"

#include "platform/game.h"
#include "platform/numbers.h"
#include "state/store.h"

namespace tamsovar {

namespace {
constexpr const kind_info* parent = &default_enemy::kind_def;
using enum enemy_attack;
}  // namespace

// A row for each line of enemy_kinds.def, named as its kind and knowing its line; then the
// list of them in the same order.
#define TAMSOVAR_ENEMY(kind, ...) constinit const enemy_row kind{{#kind, parent}, __FILE__, __LINE__, __VA_ARGS__};
#include "battlefield/enemy_kinds.def"
#undef TAMSOVAR_ENEMY

std::span<const enemy_row* const> enemy_rows() {
#define TAMSOVAR_ENEMY(kind, ...) &kind,
  static const enemy_row* const rows[] = {
#include "battlefield/enemy_kinds.def"
  };
#undef TAMSOVAR_ENEMY
  return rows;
}

// Compares the display name, not the kind name: "Goblin" finds a row, "enemy_goblin" gives null.
const enemy_row* enemy_row_named(std::string_view name) {
  for (const enemy_row* r : enemy_rows())
    if (name == r->display_name) return r;
  return nullptr;
}

void enemy::on_create() {
  const enemy_row& r = row();
  set_sprite(r.sprite);
  myName = r.display_name;
  hp = r.base_hp(store.current_stage) * r.hp_factor;
  attack_buffer_cap = r.attack_buffer_cap - (r.cap_jitter > 0 ? g.random(r.cap_jitter) : 0);
  attack_damage = r.attack_damage * r.damage_factor;
  boss = r.boss ? 1 : 0;
  // The dark bosses' strength grows while the Knight stands at them.
  if (r.damage_growth > 0) alarm[0] = round_num(150 / store.game_speed);
  enemy_create();
}

// The timer is rearmed before the distance test, so it keeps running while the Knight is away and
// a missed growth is not made up later. At game speed 1 it fires 150 frames after creation and
// then every 300; at speed 2 these become 75 and 150. A Dark One with the Knight within 80 at two
// firings goes from 7 to 9 to 11 damage; nothing here caps the growth.
void enemy::on_timer(int n) {
  if (n != 0 || row().damage_growth <= 0) return;
  alarm[0] = round_num(300 / store.game_speed);
  if (knight_gap() < 80) attack_damage += row().damage_growth;
}

enemy* spawn_enemy(game& g, const enemy_row& row, double x, double y) {
  // The row must be passed as the kind: enemy::row() casts the kind back to enemy_row, which is
  // only valid for instances made this way.
  return g.instances.create_as<enemy>(row, x, y);
}

}  // namespace tamsovar

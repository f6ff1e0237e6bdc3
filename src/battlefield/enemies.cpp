#include "battlefield/enemies.h"

#include "platform/game.h"
#include "platform/numbers.h"
#include "state/store.h"

namespace tamsovar {

namespace {
constexpr const kind_info* parent = &default_enemy::kind_def;
using enum enemy_attack;
}  // namespace

// clang-format off
//                                kind                          myName                  base health                                                    cap  jitter dmg  boss   attack      lift growth shield sprite                      death animation          mushroom slayer
constinit const enemy_row enemy_mushroom{{"enemy_mushroom", parent},       "Mushkin",              [](double) { return 5.0; },                                     65, 0,  0.5, false, melee,       0,   0, false, "spr_mushroom",            "spr_mushroom_death", true};
constinit const enemy_row enemy_mushroom_poison{{"enemy_mushroom_poison", parent}, "Poison Mushkin", [](double) { return 6.0; },                                   45, 0,  0.5, false, poisoning,   0,   0, false, "spr_mushroom_poison",     "spr_mushroom_poison_death"};
constinit const enemy_row enemy_goblin{{"enemy_goblin", parent},           "Goblin",               [](double s) { return 24 + round_num(s / 5); },                 90, 0,  2,   false, melee,       0,   0, false, "spr_goblin_run",          "spr_goblin_death"};
constinit const enemy_row enemy_bee{{"enemy_bee", parent},                 "Bee",                  [](double) { return 5.0; },                                     60, 0,  1,   false, projectile,  64,  0, false, "spr_bee_fly",             "spr_bee_death"};
constinit const enemy_row enemy_bat{{"enemy_bat", parent},                 "Bat",                  [](double) { return 20.0; },                                    62, 0,  3,   false, projectile,  64,  0, false, "spr_bat",                 "spr_bat_death"};
constinit const enemy_row enemy_polis{{"enemy_polis", parent},             "Polis",                [](double) { return 18.0; },                                    70, 0,  1.5, false, projectile,  0,   0, false, "spr_polis",               "spr_polis_death"};
constinit const enemy_row enemy_ghoul{{"enemy_ghoul", parent},             "Ghoul",                [](double s) { return 46 + round_num(s / 5); },                 55, 0,  2,   false, slowing,     0,   0, false, "spr_ghoul",               "spr_ghoul_death"};
constinit const enemy_row enemy_spider{{"enemy_spider", parent},           "Spider",               [](double) { return 13.0; },                                    60, 0,  1,   false, poisoning,   0,   0, false, "spr_spider",              "spr_spider_death"};
constinit const enemy_row enemy_sprouter{{"enemy_sprouter", parent},       "Sprouter",             [](double s) { return 85 + round_num(s / 4); },                 35, 0,  2,   false, melee,       0,   0, false, "spr_sprouter",            "spr_sprouter_death"};
constinit const enemy_row enemy_bonesy{{"enemy_bonesy", parent},           "Bonesy",               [](double s) { return 90 + round_num(s / 15); },                64, 12, 3.3, false, melee,       0,   0, false, "spr_bonesy",              "spr_bonesy_death"};
constinit const enemy_row enemy_golem{{"enemy_golem", parent},             "Cave Golem",           [](double s) { return 160 + round_num(s / 3); },                100, 0, 5,   false, melee,       0,   0, false, "spr_golem",               "spr_golem_death"};
constinit const enemy_row enemy_boss_mushroom{{"enemy_boss_mushroom", parent}, "Boss Mushkin",     [](double s) { return s > 15 ? round_num(s * 60) : 240; },      70, 0,  1,   true,  melee,       0,   0, false, "spr_boss_mushroom",       "spr_boss_mushroom_death"};
constinit const enemy_row enemy_boss_spworm{{"enemy_boss_spworm", parent}, "Boss Spworm",          [](double s) { return s > 25 ? 850 + round_num(s * 50) : 850; }, 125, 0, 1.1, true,  melee,       0,   0, false, "spr_boss_spworm",         "spr_spworm_death"};
constinit const enemy_row enemy_boss_eyemon{{"enemy_boss_eyemon", parent}, "Boss Eyemon",          [](double s) { return s > 35 ? 1300 + round_num(s * 44) : 800; }, 95, 0, 1.2, true,  projectile,  48,  0, false, "spr_boss_eyemon",         "spr_boss_eyemon_death"};
constinit const enemy_row enemy_boss_boneheads{{"enemy_boss_boneheads", parent}, "Boss Boneheads", [](double s) { return 2000 + round_num(s * 45); },              115, 0, 2.4, true,  melee,       0,   0, false, "spr_boss_boneheads",      "spr_boss_boneheads_death"};
constinit const enemy_row enemy_boss_darkapprentice{{"enemy_boss_darkapprentice", parent}, "Boss Dark Apprentice", [](double s) { return 3000 + round_num(s * 90); }, 120, 0, 7, true, projectile, 54, 1, false, "spr_enemy_darkapprentice", "spr_dead_darkapprentice"};
constinit const enemy_row enemy_boss_tokisaki{{"enemy_boss_tokisaki", parent}, "Boss Tokisaki",    [](double s) { return s > 55 ? 1000 + round_num(s * 75) : 1600; }, 135, 0, 5, true,  melee,       0,   0, false, "spr_boss_tokisaki",       "spr_boss_tokisaki_death"};
constinit const enemy_row enemy_boss_darkone{{"enemy_boss_darkone", parent}, "Boss Dark One",      [](double s) { return 99999 + round_num(s * 777); },            120, 0, 7,   true,  projectile,  -28, 2, true,  "spr_darkone",             "spr_darkone_death"};
// clang-format on

std::span<const enemy_row* const> enemy_rows() {
  static const enemy_row* const rows[] = {
      &enemy_mushroom,      &enemy_mushroom_poison, &enemy_goblin,         &enemy_bee,
      &enemy_bat,           &enemy_polis,           &enemy_ghoul,          &enemy_spider,
      &enemy_sprouter,      &enemy_bonesy,          &enemy_golem,          &enemy_boss_mushroom,
      &enemy_boss_spworm,   &enemy_boss_eyemon,     &enemy_boss_boneheads, &enemy_boss_darkapprentice,
      &enemy_boss_tokisaki, &enemy_boss_darkone};
  return rows;
}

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

void enemy::on_timer(int n) {
  if (n != 0 || row().damage_growth <= 0) return;
  alarm[0] = round_num(300 / store.game_speed);
  if (knight_gap() < 80) attack_damage += row().damage_growth;
}

enemy* spawn_enemy(game& g, const enemy_row& row, double x, double y) {
  return g.instances.create_as<enemy>(row, x, y);
}

}  // namespace tamsovar

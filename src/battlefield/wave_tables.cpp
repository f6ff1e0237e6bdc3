// The spawn tables, one per area: the heart of the game's difficulty curve. Conditions test
// the absolute stage number, so an area's mix changes from one cycle of 100 stages to the
// next wherever the divisor does not divide 100.
#include <algorithm>
#include <array>
#include <cmath>

#include "battlefield/areas.h"
#include "battlefield/enemies.h"
#include "battlefield/wave_gen.h"
#include "platform/numbers.h"
#include "state/tuning.h"

namespace tamsovar {

namespace {

// A regular line: `count` + `per_lure` x lures of a kind on stages divisible by `divisor`.
constexpr wave_line line(const enemy_row& k, double divisor, double count, double per_lure) {
  return {&k, divisor, 0, count, per_lure};
}
constexpr wave_line boss(const enemy_row& k) { return {&k, 10, 0, 1, 0, 1000, 2500}; }

// clang-format off
wave_line mystic_meadows[] = {
    line(enemy_mushroom, 1, 15, 2),
    {&enemy_mushroom_poison, 1, 30, 5, 3},  // from the second cycle on
    line(enemy_goblin, 3, 1, 5),
    line(enemy_bee, 4, 1, 5),
    boss(enemy_boss_mushroom)};
wave_line sunset_meadows[] = {
    line(enemy_mushroom, 1, 12, 2),
    line(enemy_polis, 2, 6, 1),
    line(enemy_mushroom_poison, 3, 1, 2),
    line(enemy_goblin, 4, 1, 3),
    line(enemy_bee, 3, 2, 3),
    boss(enemy_boss_spworm)};
wave_line whisper_woods[] = {
    line(enemy_mushroom, 1, 10, 3),
    line(enemy_mushroom_poison, 1, 3, 2),
    line(enemy_goblin, 4, 2, 3),
    line(enemy_bee, 4, 1, 3),
    line(enemy_ghoul, 3, 3, 3),
    line(enemy_sprouter, 2, 1, 3),
    boss(enemy_boss_eyemon)};
wave_line grim_graveyard[] = {
    line(enemy_mushroom, 1, 3, 3),
    line(enemy_mushroom_poison, 1, 4, 2),
    line(enemy_goblin, 3, 3, 3),
    line(enemy_bat, 1, 4, 3),
    line(enemy_spider, 4, 1, 3),
    line(enemy_ghoul, 1, 4, 3),
    boss(enemy_boss_boneheads)};
wave_line deadly_dungeon[] = {
    line(enemy_bonesy, 1, 13, 3),
    line(enemy_mushroom_poison, 7, 2, 2),
    line(enemy_goblin, 5, 3, 3),
    line(enemy_bat, 1, 3, 3),
    line(enemy_ghoul, 2, 5, 3),
    boss(enemy_boss_darkapprentice)};
wave_line cursed_courtyard[] = {
    line(enemy_mushroom, 1, 6, 3),
    line(enemy_bonesy, 1, 5, 3),
    line(enemy_mushroom_poison, 1, 7, 2),
    line(enemy_goblin, 2, 4, 3),
    line(enemy_bat, 1, 1, 3),
    line(enemy_spider, 3, 2, 3),
    line(enemy_ghoul, 2, 1, 3),
    line(enemy_sprouter, 3, 1, 3),
    boss(enemy_boss_boneheads)};
wave_line ice_cavern[] = {
    line(enemy_mushroom, 1, 2, 3),
    line(enemy_golem, 1, 5, 3),
    line(enemy_mushroom_poison, 1, 2, 2),
    line(enemy_goblin, 2, 5, 3),
    line(enemy_bat, 1, 7, 3),
    line(enemy_spider, 1, 1, 3),
    boss(enemy_boss_tokisaki)};
wave_line snowy_peak[] = {
    line(enemy_mushroom, 1, 2, 3),
    line(enemy_golem, 1, 1, 3),
    line(enemy_mushroom_poison, 1, 5, 2),
    line(enemy_goblin, 3, 3, 3),
    line(enemy_bat, 4, 1, 3),
    line(enemy_spider, 1, 3, 3),
    line(enemy_sprouter, 1, 5, 3),
    boss(enemy_boss_eyemon)};
wave_line deaths_hollow[] = {
    line(enemy_golem, 1, 4, 3),
    line(enemy_mushroom_poison, 1, 5, 2),
    line(enemy_goblin, 3, 3, 3),
    line(enemy_bat, 2, 7, 3),
    line(enemy_spider, 1, 3, 3),
    line(enemy_ghoul, 1, 2, 3),
    line(enemy_bonesy, 4, 3, 3),
    boss(enemy_boss_tokisaki)};
wave_line dark_lair[] = {
    line(enemy_bonesy, 1, 15, 3),
    line(enemy_mushroom_poison, 7, 2, 2),
    line(enemy_goblin, 5, 2, 3),
    line(enemy_bat, 1, 1, 3),
    line(enemy_ghoul, 2, 7, 3),
    // The Dark One waits far beyond his army.
    {&enemy_boss_darkone, 10, 0, 1, 0, 4600, 3500}};
// clang-format on

// In the order of the area table.
// Not const: a tune file may set the counts at start (src/tunables.h).
const std::array<std::span<wave_line>, area_count> waves{
    mystic_meadows,   sunset_meadows, whisper_woods, grim_graveyard, deadly_dungeon,
    cursed_courtyard, ice_cavern,     snowy_peak,    deaths_hollow,  dark_lair};

}  // namespace

std::span<const wave_line> area_wave(std::string_view area) {
  const auto names = area_names();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == area) return waves[i];
  return {};
}

std::span<wave_line> tunable_area_wave(size_t area_index) {
  return area_index < waves.size() ? waves[area_index] : std::span<wave_line>{};
}

double line_count(const wave_line& l, double stage, double lures) {
  if (!near(std::fmod(stage, l.divisor), 0) || !(stage > l.above)) return 0;
  return (l.count + l.per_lure * lures) * tune.wave_count_factor;
}

double lures_answered(std::span<const wave_line> lines, double stage, double lures, double most_enemies) {
  double base = 0, per = 0;
  for (const wave_line& l : lines) {
    const double at_zero = line_count(l, stage, 0);
    base += at_zero;
    per += line_count(l, stage, 1) - at_zero;
  }
  if (per <= 0 || base + per * lures <= most_enemies) return lures;
  return std::clamp(std::floor((most_enemies - base) / per), 0.0, lures);
}

}  // namespace tamsovar

/*
 * Holds the constant table of areas and answers lookups by name, by stage number and by
 * succession. Row order is the rule the lookups rest on: a row's position is its place in the
 * cycle, so moving a row changes which stages it covers and which area follows it.
 */
#include "battlefield/areas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tamsovar {

namespace {

// The sky tints: orange over yellow at dusk, purple over blue at night, teal over blue in the ice.
constexpr colour orange = 0xf6a63f, yellow = 0xfff07a, purple = 0x7b4fa4, blue = 0x2f6db0, teal = 0x2b8a85;

// clang-format off
//   name                 backdrop  yscale layer  frame raise parallax yscale decor            ground  clouds   birds track             tint                    shields
constexpr std::array<area_row, area_count> rows{{
    {"Mystic Meadows",   {0, 1,    true,  0, 0,   0.25, 1,    "spr_decor_forest",     0}, 14, 5, 10, "bgm_meadows",    0,      0,      0,    0},
    {"Sunset Meadows",   {1, 1,    true,  1, 0,   0.25, 1,    "spr_decor_forest",     0}, 10, 5, 7,  "bgm_meadows",    orange, yellow, 0.25, 0},
    {"Whisper Woods",    {2, 1,    true,  2, 20,  0.25, 1,    "spr_decor_deadforest", 1}, 16, 5, 4,  "bgm_darknight",  purple, blue,   0.15, 0},
    {"Grim Graveyard",   {3, 1,    true,  2, 0,   0.25, 1,    "spr_decor_deadforest", 1}, 15, 5, 0,  "bgm_darknight",  purple, blue,   0.05, 0},
    {"Deadly Dungeon",   {4, 1,    true,  3, 174, 0.75, 1.25, "spr_decor_castle",     2}, 0,  0, 0,  "bgm_castle",     0,      0,      0,    0},
    {"Cursed Courtyard", {4, 1,    true,  2, 0,   0.25, 1,    "spr_decor_castle",     1}, 13, 5, 7,  "bgm_castle",     0,      0,      0,    0},
    {"Ice Cavern",       {5, 1,    true,  4, 174, 0.75, 1.25, "spr_decor_cave",       4}, 0,  0, 0,  "bgm_cavern",     teal,   blue,   0.20, 0},
    {"Snowy Peak",       {6, 1,    true,  5, 60,  0.25, 1,    "spr_decor_deadforest", 4}, 21, 5, 22, "bgm_icedungeon", 0,      0,      0,    0},
    {"Deaths Hollow",    {8, 1,    true,  4, 174, 0.75, 1.25, "spr_decor_cave",       3}, 0,  0, 0,  "bgm_cavern",     0,      0,      0,    15},
    {"Dark Lair",        {9, 0.77, false, 0, 0,   0.25, 1,    "spr_decor_castle",     2}, 0,  0, 0,  "bgm_castle",     0,      0,      0,    10},
}};
// clang-format on

constexpr std::array<std::string_view, rows.size()> names = [] {
  // Built from the rows at compile time, so the names cannot drift from the table's order.
  std::array<std::string_view, rows.size()> n{};
  for (size_t i = 0; i < rows.size(); ++i) n[i] = rows[i].name;
  return n;
}();

}  // namespace

std::span<const area_row> area_rows() { return rows; }

const area_row* area_named(std::string_view name) {
  for (const area_row& a : rows)
    if (a.name == name) return &a;
  return nullptr;
}

std::span<const std::string_view> area_names() { return names; }

std::string_view area_of_stage(double stage) {
  // Stages count from 1, so one comes off first: stage 10 gives 9 and row 0, stage 11 gives 10 and
  // row 1, stage 100 gives 99 and row 9, and stage 101 wraps to row 0. Stages below 1 are raised
  // to 0, which keeps the index from going negative.
  const double in_cycle = std::fmod(std::max(0.0, stage - 1), 100);
  return names[static_cast<size_t>(in_cycle / 10)];
}

std::string_view next_area_name(std::string_view area) {
  // The remainder closes the cycle: Dark Lair is at index 9, and (9 + 1) % 10 is 0, Mystic
  // Meadows.
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == area) return names[(i + 1) % names.size()];
  // The view returned here is the caller's own text, so it lasts only as long as that text does.
  return area;
}

}  // namespace tamsovar

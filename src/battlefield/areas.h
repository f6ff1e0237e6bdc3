// The areas a run walks through, ten stages each: one row each, holding everything that
// differs between them (the scenery, the sky's tint, clouds and birds, the music, the shields
// of the rank and file). The spawn tables follow the same order (wave_tables.cpp).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/canvas.h"

namespace tamsovar {

// How an area dresses the battle room.
struct area_scenery {
  int backdrop_frame;
  double backdrop_yscale;  // Dark Lair's sky is drawn shorter
  bool layer_visible;      // Dark Lair has no middle layer
  int layer_frame;
  double layer_raise;  // pixels the middle layer stands above the ground line
  double layer_parallax;
  double layer_yscale;
  std::string_view decor;  // the decor set
  int ground_frame;
};

inline constexpr size_t area_count = 10;

struct area_row {
  std::string_view name;  // the banner's words and the saved current_area
  area_scenery look;
  int clouds_base, clouds_spread;  // clouds: base + a count below spread (no clouds: 0, 0)
  int birds;                       // birds: a count below this (none: 0)
  const char* track;               // the music of its stages
  colour tint_top, tint_bottom;    // a gradient over the sky ...
  double tint_alpha;               // ... this strong (0: none)
  double shield_one_in;            // rank and file come with two shields one time in this many (0: never)
};

// In the order a run visits them.
std::span<const area_row> area_rows();
// The row of that name; null for a name no area has (a damaged save).
const area_row* area_named(std::string_view name);
// The ten names in that order.
std::span<const std::string_view> area_names();
// The area a stage number belongs to in that order (ten stages each, a hundred a cycle).
std::string_view area_of_stage(double stage);
// The area after this one in the cycle; a name that is no area stays as it is.
std::string_view next_area_name(std::string_view area);

}  // namespace tamsovar

// The wave generator: one per stage, created by the stage controller. It may schedule a
// Blood Moon, spawns the whole wave of the stage 150 frames in (with the loot chests, the
// advertised coin chest and the stage's random event), and declares the stage complete once
// the wave is gone.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "battlefield/areas.h"
#include "battlefield/spacing.h"
#include "platform/instance.h"

namespace tamsovar {

struct enemy_row;

// One line of an area's spawn table: how many of a kind come, on which stages.
struct wave_line {
  const enemy_row* kind;
  double divisor = 1;  // only on stages divisible by this
  double above = 0;    // only on stages above this
  double count = 0;
  double per_lure = 0;                 // added per lure charge
  double x_from = 500, x_span = 2000;  // each lands at an x drawn from [x_from, x_from + x_span)
};

// The spawn table of an area, in the order its lines are created (it matters: a newcomer
// that lands on an earlier enemy moves further right). The boss line comes last.
std::span<const wave_line> area_wave(std::string_view area);
// The same lines by the area's place in the area table, for the tunables table only.
std::span<wave_line> tunable_area_wave(size_t area_index);
// How many of a line come at this stage with these lure charges (0 when it does not apply).
double line_count(const wave_line& line, double stage, double lures);
// The most enemies one wave brings. Lures are sold without end, so play sets no bound here:
// memory does. At about a kilobyte an enemy this is a few hundred megabytes, well inside the
// browser build's heap; a wave larger than this would stall the spawn frame for seconds and
// then run out of memory.
inline constexpr double max_wave_enemies = 250000;
// The lure charges a wave of these lines answers at this stage: all of them, unless that
// would bring more than `most_enemies`; then as many as keep the wave within it.
double lures_answered(std::span<const wave_line> lines, double stage, double lures, double most_enemies);

class waveGen : public instance {
  TAMSOVAR_KIND(waveGen, instance)
 public:
  double waveWait = 0;        // 1 from the spawn until the stage is declared complete
  double event_selected = 0;  // keeps the stage to one event object

  // While the wave is being spawned: keeps its thousands of newcomers apart quickly.
  std::unique_ptr<spacing_field> spacing;

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_draw(canvas&) override {}
  void describe(field_sink& out) const override;

  // The wave brings at most `most_enemies` (the benchmarks may pass more).
  void spawn(double most_enemies = max_wave_enemies);

 private:
  void spawn_wave(double lures);
  void spawn_chests();
  void spawn_event();
};

}  // namespace tamsovar

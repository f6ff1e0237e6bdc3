// What the engine asks of the game it runs. The engine declares these and the game defines
// them (src/engine_hooks.cpp), so nothing in the engine includes the game: the record every
// kind reaches as `store` (the engine keeps one per game without knowing what it holds), its
// fields for the dump, the kind whose fields the dump shows beside them, and the battles the
// browser's benchmark page asks for.
#pragma once

#include <memory>
#include <string_view>

namespace tamsovar {

struct store_record;
struct kind_info;
class field_sink;
class game;

struct record_deleter {
  void operator()(store_record* s) const;
};
using record_ptr = std::unique_ptr<store_record, record_deleter>;

// A record with every field at its default.
record_ptr make_record();
// Every field of the record, saved or not, by its name.
void describe_record(const store_record& s, field_sink& out);
// The kind whose fields the dump shows as "hud" while one exists: the stage controller.
const kind_info& dumped_controller_kind();
// The benchmark page's battle: the area and stage, the lure charges and the enemies' level,
// with a Knight who outlasts the measurement.
void start_bench_wave(game& g, std::string_view area, double stage, double lures, double level);
// The benchmark page's storm of kills: up to n of the wave's living enemies fall at once, as
// under a blow that slays many; how many fell.
int bench_fell(game& g, int n);
// How many coins and gems fly towards their counters now (none without the feel layer).
int bench_rewards_in_flight(const game& g);

}  // namespace tamsovar

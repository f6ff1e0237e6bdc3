// The state as JSON: frame, room, every field of the record, the stage controller's fields
// while one exists, and every instance (kind, parents, position, box, visibility, label).
// Bug reports show it; scripts find buttons in it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace tamsovar {
class game;
void write_dump(const game& g, std::ostream& out);
// A hash of what the rules hold: the frame, the room, the record, the random source and every
// instance with its fields. Two runs with the same hash every frame evolved alike.
uint64_t state_hash(const game& g);
std::string json_escape(std::string_view s);
std::string json_number(double v);
}  // namespace tamsovar

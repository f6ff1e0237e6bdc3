// The save file: the whole record, persistent progress and the run in progress, in one
// INI file, so a run survives a restart.
#pragma once

#include <span>
#include <string_view>

#include "state/store.h"

namespace tamsovar {

class game;

inline constexpr std::string_view save_file_name = "savegame.ini";
inline constexpr std::string_view save_section = "save1";

// One key of the file, in the order the file holds them.
struct save_key {
  std::string_view key;
  const store_field* field;
  bool read;  // false for the second copy of a bonus-code flag that is written but never read
};
std::span<const save_key> save_keys();

// Writes every key from the record and commits the file. If it cannot be written the old
// file stays as it was and the game goes on with the record in memory; the result says
// which happened, for those who care (nothing in play does).
bool save_game(game& g);
// Sets every field from its key, then brings every number within its limits
// (apply_field_limits). A key that is absent, or whose value is not a finite number, leaves
// the field as it is.
void load_game(game& g);

}  // namespace tamsovar

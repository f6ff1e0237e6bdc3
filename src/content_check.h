// What --check-data proves beyond the files parsing: every sprite, icon and sound name the
// tables ask for exists, and so does every one a short scripted run of the rooms asks for.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/assets.h"

namespace tamsovar {

// One name asked for and not loaded. `where` is the source line that spells the name when
// the source tree is beside the content ("src/battlefield/enemy_kinds.def:17"), else empty.
struct content_fault {
  std::string where;
  std::string message;
};

struct enemy_row;

// The regular (not boss) kinds among these that no area's wave table brings.
std::vector<const enemy_row*> kinds_in_no_wave(std::span<const enemy_row* const> kinds);

// Walks the tables (every area's wave among them), then plays every room headless for a while with drawing on and reads
// what the store and the audio service were asked for. `source_dir` (may not exist) is
// searched for the line that spells a missing name.
std::vector<content_fault> check_content(const asset_store& assets, const std::filesystem::path& source_dir);
// The tables' part alone, quick enough for every start: the names the enemy, guardian, item,
// shop and area rows and the buttons and the audio service ask for.
std::vector<content_fault> check_tables(const asset_store& assets);

}  // namespace tamsovar

// The save file: the whole record, persistent progress and the run in progress, in one
// INI file, so a run survives a restart.
//
// A file that cannot be read, or that was cut short, is never written over: it is moved
// aside (savegame.ini.corrupt) and the last whole file that loaded, kept as
// savegame.ini.bak, is read instead. The player is told in one line. Only a whole file ever
// becomes the backup.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "state/store.h"

namespace tamsovar {

class game;
class ini_store;

inline constexpr std::string_view save_file_name = "savegame.ini";
inline constexpr std::string_view backup_file_name = "savegame.ini.bak";
inline constexpr std::string_view aside_file_name = "savegame.ini.corrupt";
inline constexpr std::string_view save_section = "save1";

// One key of the file, in the order the file holds them.
struct save_key {
  std::string_view key;
  const store_field* field;
  bool read;  // false for the second copy of a bonus-code flag that is written but never read
};
std::span<const save_key> save_keys();

// The record as the file's text: what a save writes. It opens with a comment line that says
// how many keys follow ("; N keys"), which outlives a cut at any byte.
std::string save_text(const store_record& s);
// The count a text's first line declares, if it has that line.
std::optional<size_t> declared_key_count(std::string_view text);
// False for a text that declares its keys and holds fewer, or whose last line has no line
// break: a file cut short. A text without the line (older files, files written by hand) is
// whole as it is, its missing keys at their defaults.
bool save_text_is_whole(std::string_view text);

// Writes every key from the record and commits the file. If it cannot be written the old
// file stays as it was and the game goes on with the record in memory; the player sees a
// notice, and the next save tries again. With the writer thread on, the frame only builds
// the text and the result is true; the outcome reaches the notice a frame or so later.
bool save_game(game& g);

// Where load_game found the record.
enum class save_source { none, file, backup };
struct save_report {
  save_source source = save_source::none;
  std::string aside;   // the name a damaged file was moved to, "" if none was
  std::string notice;  // one line for the player, "" when all went as usual
};
// Sets every field from its key, then brings every number within its limits. A key that is
// absent, or whose value is not a finite number, leaves the field as it is.
save_report load_game(game& g);
// What load_game will find, in the line the title shows; changes nothing.
std::string save_notice_preview(game& g);

// Sets the record from save text read into a store (a file's or an import's). Keys come
// from the save section, or from the top of a file that has no section line. False, with
// nothing changed, when the text holds none of the record's keys. Every number then keeps
// its field's limits (apply_field_limits), whichever way the text came.
bool load_record(game& g, const ini_store& ini);
// Parses save text the way the file is read: only the record's keys are kept.
void parse_save_text(ini_store& ini, std::string_view text);

}  // namespace tamsovar

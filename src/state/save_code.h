// Save codes: the whole record as one line of text a player can carry to another device.
// The record's keys and values, one a line, compressed with zlib behind a small header (a
// format version, the text's length and its CRC-32), in URL-safe base64 without padding:
// a kilobyte or two. A code is checked whole (alphabet, version, length, checksum, every
// line a key and its value) before anything of the record is replaced; a code that fails
// says why and changes nothing.
//
// Every format ever written stays readable: format 1 carried the values alone in a fixed
// order of keys (frozen in save_code.cpp); format 2 names every key, so a field the game
// gains later takes its default when an older code is imported. A change to the format
// raises the version, keeps the old reader and freezes a code of the old format in
// tests/state/save_code_test.cpp.
#pragma once

#include <string>
#include <string_view>

#include "state/store.h"

namespace tamsovar {

class game;

inline constexpr unsigned char save_code_version = 2;  // the format written; 1 on are read
// What the import dialog keeps, far more than any code the game writes: a paste that
// fills it is too long to be a code.
inline constexpr size_t max_save_code_length = 16384;

std::string export_save_code(const store_record& s);
// The save text inside a code; false with the reason in why when it is not a whole code.
// Blanks and line breaks inside the code (from a paste) are ignored.
bool decode_save_code(std::string_view code, std::string& text, std::string& why);
// Replaces the record with the code's through the same path as a loaded file, and saves.
// False, with the record untouched and the reason in why, for a code that fails its checks.
bool import_save_code(game& g, std::string_view code, std::string& why);

// URL-safe base64 without padding (exposed for tests).
std::string base64url_encode(std::string_view bytes);
bool base64url_decode(std::string_view text, std::string& bytes);

}  // namespace tamsovar

// Save codes: the whole record as one line of text a player can carry to another device.
// The record's values, one a line in the file's order of keys, compressed with zlib behind
// a small header (a format version, the text's length and its CRC-32), in URL-safe base64
// without padding: a few hundred characters. A code is checked whole (alphabet, version,
// length, checksum, one value for every key) before anything of the record is replaced; a
// code that fails says why and changes nothing.
#pragma once

#include <string>
#include <string_view>

#include "state/store.h"

namespace tamsovar {

class game;

inline constexpr unsigned char save_code_version = 1;
// Longer than any code the game writes by far; longer pasted text is not a code.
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

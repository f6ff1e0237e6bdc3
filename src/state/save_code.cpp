#include "state/save_code.h"

#include <zlib.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/game.h"
#include "platform/number_chars.h"
#include "platform/text_lines.h"
#include "state/save_file.h"

namespace tamsovar {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr size_t header_bytes = 9;            // version, length (4), CRC-32 (4)
constexpr uint32_t max_text_bytes = 1 << 16;  // a record's text is a few kilobytes

void put_u32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

uint32_t get_u32(std::string_view b, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

uint32_t crc_of(std::string_view text) {
  return static_cast<uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

}  // namespace

std::string base64url_encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  uint32_t acc = 0;
  int bits = 0;
  for (unsigned char c : bytes) {
    acc = (acc << 8) | c;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += alphabet[(acc >> bits) & 63];
    }
  }
  if (bits > 0) out += alphabet[(acc << (6 - bits)) & 63];
  return out;
}

bool base64url_decode(std::string_view text, std::string& bytes) {
  static const std::array<int8_t, 256> value = [] {
    std::array<int8_t, 256> v{};
    v.fill(-1);
    for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    return v;
  }();
  bytes.clear();
  uint32_t acc = 0;
  int bits = 0;
  for (unsigned char c : text) {
    const int v = value[c];
    if (v < 0) return false;
    acc = ((acc << 6) | static_cast<uint32_t>(v)) & 0xffffff;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((acc >> bits) & 0xff);
    }
  }
  // a length of 1 mod 4 cannot come from whole bytes; leftover bits must be zero
  return text.size() % 4 != 1 && (acc & ((1u << bits) - 1)) == 0;
}

namespace {
// The code carries the values alone, one a line in the file's order of keys (the version
// fixes that order); the names come back from the key table when it is read.
std::string values_of(const store_record& s) {
  std::string out;
  for (const auto& k : save_keys()) {
    if (!k.read) continue;
    if (k.field->number) {
      char buf[40];
      const double v = s.*k.field->number;
      const char* end = shortest_chars(buf, buf + sizeof buf, std::isfinite(v) ? v : 0.0);
      if (end) out.append(buf, static_cast<size_t>(end - buf));
    } else {
      std::string t = s.*k.field->text;
      for (char& c : t)
        if (c == '\n' || c == '\r') c = ' ';
      out += '"' + t + '"';
    }
    out += '\n';
  }
  return out;
}

// The save text for those values, as a file would hold it; false when they do not fit the keys.
bool text_of(std::string_view values, std::string& text) {
  text = "[" + std::string(save_section) + "]\n";
  text_lines lines(values);
  std::string_view value;
  for (const auto& k : save_keys()) {
    if (!k.read) continue;
    if (!lines.next(value) || lines.ended()) return false;  // every value ends its line
    text += std::string(k.key) + "=" + std::string(value) + "\n";
  }
  return lines.next(value) && lines.ended() && value.empty();  // and nothing follows
}
}  // namespace

std::string export_save_code(const store_record& s) {
  const std::string text = values_of(s);
  uLongf packed_len = compressBound(static_cast<uLong>(text.size()));
  std::string packed(packed_len, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_len, reinterpret_cast<const Bytef*>(text.data()),
            static_cast<uLong>(text.size()), Z_BEST_COMPRESSION);
  packed.resize(packed_len);
  std::string payload;
  payload += static_cast<char>(save_code_version);
  put_u32(payload, static_cast<uint32_t>(text.size()));
  put_u32(payload, crc_of(text));
  payload += packed;
  return base64url_encode(payload);
}

bool decode_save_code(std::string_view code, std::string& text, std::string& why) {
  text.clear();
  if (code.size() > max_save_code_length) {
    why = "That text is far too long to be a save code.";
    return false;
  }
  std::string compact;
  for (char c : code)
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') compact += c;
  if (compact.empty()) {
    why = "There is no code to import.";
    return false;
  }
  std::string payload;
  if (!base64url_decode(compact, payload)) {
    why = "That is not a save code: it holds letters no code has.";
    return false;
  }
  if (payload.size() < header_bytes + 1) {
    why = "That code is cut short.";
    return false;
  }
  if (static_cast<unsigned char>(payload[0]) != save_code_version) {
    why = "That code comes from another version of the game.";
    return false;
  }
  const uint32_t length = get_u32(payload, 1), crc = get_u32(payload, 5);
  if (length == 0 || length > max_text_bytes) {
    why = "That code is damaged.";
    return false;
  }
  std::string out(length, '\0');
  uLongf out_len = length;
  const int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &out_len,
                            reinterpret_cast<const Bytef*>(payload.data() + header_bytes),
                            static_cast<uLong>(payload.size() - header_bytes));
  if (rc != Z_OK || out_len != length) {
    why = rc == Z_BUF_ERROR && out_len == length ? "That code is damaged." : "That code is cut short or damaged.";
    return false;
  }
  if (crc_of(out) != crc) {
    why = "That code is damaged: its checksum does not match.";
    return false;
  }
  if (!text_of(out, text)) {
    why = "That code does not hold a whole save.";
    return false;
  }
  return true;
}

bool import_save_code(game& g, std::string_view code, std::string& why) {
  std::string text;
  if (!decode_save_code(code, text, why)) return false;
  ini_store ini;
  parse_save_text(ini, text);
  for (const auto& k : save_keys()) {
    if (k.read && !ini.has(save_section, k.key)) {
      why = "That code is missing part of the save (" + std::string(k.key) + ").";
      return false;
    }
  }
  // checked whole: now the record is replaced, by the same path a file takes
  load_record(g, ini);
  save_game(g);
  return true;
}

}  // namespace tamsovar

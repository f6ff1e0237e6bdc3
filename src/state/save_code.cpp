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

// Highest byte first, whatever the machine's own order: 300 goes out as 0, 0, 1, 44.
void put_u32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

// Needs four bytes from the offset on. Without the unsigned cast, a byte of 0x80 could widen to
// 0xffffff80 and swamp the higher bytes.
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
  // The last bits are filled up with zeros on the right: the single byte 0xff gives 63, then 48,
  // so "_w".
  if (bits > 0) out += alphabet[(acc << (6 - bits)) & 63];
  return out;
}

// Takes only the spelling the encoder gives: "_w" is 0xff, while "_x" leaves a stray 1 bit and
// fails. After a failure bytes may hold part of the result.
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
    // At most 12 bits are pending here, so the mask drops only bits already written out.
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

// Format 1 carried the values alone, one a line, in the order the file held its keys when it
// was the only format. That order is kept here for ever, whatever the record gains since.
constexpr std::string_view format_1_keys[] = {
    "color_scheme",
    "sfx_volume",
    "bgm_volume",
    "bonus_discord",
    "auto_perk",
    "ads_watched",
    "show_healthbars",
    "auto_upgrade",
    "auto_guardian",
    "auto_event",
    "story_scene",
    "tutorial",
    "challenge_a",
    "challenge_b",
    "challenge_c",
    "goal_mushroomslayer",
    "lvl_mushroomslayer",
    "goal_bossslayer",
    "lvl_bossslayer",
    "goal_survivor",
    "lvl_survivor",
    "goal_headshotking",
    "lvl_headshotking",
    "goal_bloodthirst",
    "lvl_bloodthirst",
    "goal_healer",
    "lvl_healer",
    "goal_shopaholic",
    "lvl_shopaholic",
    "goal_learning",
    "lvl_learning",
    "goal_itemmaster",
    "lvl_itemmaster",
    "perm_attack_speed",
    "perm_attack_damage",
    "perm_maxhp",
    "perm_dodge_chance",
    "perm_regen",
    "perm_killgold",
    "perm_critical_chance",
    "perm_critical_multiplier",
    "perm_defense",
    "perm_lifesteal_chance",
    "perm_lifesteal_amount",
    "perm_luck",
    "gems",
    "max_gamespeed",
    "cost_perm_attack_damage",
    "lvl_perm_attack_damage",
    "cost_perm_attack_speed",
    "lvl_perm_attack_speed",
    "cost_perm_max_health",
    "lvl_perm_max_health",
    "cost_perm_defense",
    "lvl_perm_defense",
    "cost_perm_critical_chance",
    "lvl_perm_critical_chance",
    "cost_perm_critical_multiplier",
    "lvl_perm_critical_multiplier",
    "cost_perm_regen",
    "lvl_perm_regen",
    "cost_perm_dodge",
    "lvl_perm_dodge",
    "cost_perm_lifesteal_chance",
    "lvl_perm_lifesteal_chance",
    "cost_perm_lifesteal_amount",
    "lvl_perm_lifesteal_amount",
    "cost_perm_killgold",
    "lvl_perm_killgold",
    "cost_perm_luck",
    "lvl_perm_luck",
    "cost_perm_gamespeed",
    "lvl_perm_gamespeed",
    "have_potion",
    "have_mega_potion",
    "have_focuspill",
    "have_vampirefang",
    "have_clover",
    "have_chicken",
    "have_lure",
    "have_lampoil",
    "have_salve",
    "have_skullkeys",
    "guardian_shiva_lvl",
    "guardian_phoenix_lvl",
    "guardian_ifrit_lvl",
    "guardian_titan_lvl",
    "guardian_djinn_lvl",
    "guardian_bahamut_lvl",
    "slot_2_unlocked",
    "slot_3_unlocked",
    "slot_4_unlocked",
    "card_cost",
    "card_slot_1",
    "card_slot_2",
    "card_slot_3",
    "card_slot_4",
    "card_inheritance",
    "card_lvl_inheritance",
    "card_heartpiece",
    "card_lvl_heartpiece",
    "card_mineshaft",
    "card_lvl_mineshaft",
    "card_orb",
    "card_lvl_orb",
    "card_critgold",
    "card_lvl_critgold",
    "card_rage",
    "card_lvl_rage",
    "card_supplydrop",
    "card_lvl_supplydrop",
    "card_axes",
    "card_lvl_axes",
    "card_evilcreed",
    "card_lvl_evilcreed",
    "card_mastery",
    "card_lvl_mastery",
    "best_stage",
    "total_runs",
    "enemies_slain",
    "bosses_slain",
    "gems_earned",
    "gold_earned",
    "total_upgrades",
    "challenges_completed",
    "code_mossel",
    "code_brisk",
    "code_tamer",
    "code_glint",
    "code_harborlight",
    "code_moonwater",
    "code_crane",
    "code_pebbles",
    "code_rustle",
    "code_viper",
    "code_ploughmeadow",
    "code_kelp",
    "code_sorrel",
    "code_mulch",
    "code_brambles",
    "code_copperkettle",
    "code_gondola",
    "code_plume",
    "code_saltmarsh",
    "code_thistledown",
    "gold",
    "current_stage",
    "current_area",
    "xp",
    "next_level",
    "level",
    "enemy_base_level",
    "tier",
    "enemies_killed_run",
    "gems_earned_run",
    "attack_speed",
    "attack_damage",
    "maxhp",
    "hp",
    "attack_buffer_cap",
    "dodge_chance",
    "regen",
    "killgold",
    "critical_chance",
    "critical_multiplier",
    "defense",
    "lifesteal_chance",
    "lifesteal_amount",
    "luck",
    "fury",
    "active_focus",
    "active_lures",
    "active_vampire",
    "active_clover",
    "active_slow",
    "active_poison",
    "active_lampoil",
    "active_salve",
    "cost_attack_damage",
    "lvl_attack_damage",
    "cost_attack_speed",
    "lvl_attack_speed",
    "cost_max_health",
    "lvl_max_health",
    "cost_defense",
    "lvl_defense",
    "cost_critical_chance",
    "lvl_critical_chance",
    "cost_critical_multiplier",
    "lvl_critical_multiplier",
    "cost_regen",
    "lvl_regen",
    "cost_dodge",
    "lvl_dodge",
    "cost_lifesteal_chance",
    "lvl_lifesteal_chance",
    "cost_lifesteal_amount",
    "lvl_lifesteal_amount",
    "cost_killgold",
    "lvl_killgold",
    "cost_luck",
    "lvl_luck",
    "perk_lvl_brawn",
    "perk_lvl_toughskin",
    "perk_lvl_swift",
    "perk_lvl_mended",
    "perk_lvl_ironwalls",
    "perk_lvl_sharpshooter",
    "perk_lvl_miner",
    "perk_lvl_evader",
    "perk_lvl_snakeeyes",
    "perk_lvl_wisdom",
    "perk_lvl_sacrifice",
    "perk_lvl_sideweapon",
    "perk_lvl_dailygold",
    "perk_lvl_plunderer",
    "perk_lvl_frostblade",
    "perk_lvl_pinata",
    "boss_ready",
    "current_tab",
    "shiva_ready",
    "phoenix_ready",
    "ifrit_ready",
    "titan_ready",
    "djinn_ready",
    "bahamut_ready",
    "last_stage",
    "second_last_stage",
    "bloodmoon",
    "code_marrow",
    "stage_prepared",
};

void append_value(std::string& out, const store_record& s, const save_key& k) {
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
}

// Format 2: every key by its name with its value, one a line, so a code outlives any change
// to the record's fields: a key the game no longer knows is passed over, one it has gained
// since takes its default.
std::string lines_of(const store_record& s) {
  std::string out;
  for (const auto& k : save_keys()) {
    if (!k.read) continue;
    out += k.key;
    out += '=';
    append_value(out, s, k);
    out += '\n';
  }
  return out;
}

// The save text for format 1's values, as a file would hold it; false when they do not fit.
bool text_of_format_1(std::string_view values, std::string& text) {
  text = "[" + std::string(save_section) + "]\n";
  text_lines lines(values);
  std::string_view value;
  for (std::string_view key : format_1_keys) {
    if (!lines.next(value) || lines.ended()) return false;  // every value ends its line
    text += std::string(key) + "=" + std::string(value) + "\n";
  }
  return lines.next(value) && lines.ended() && value.empty();  // and nothing follows
}

// The save text for format 2's lines; false unless every line is a key and its value.
bool text_of_format_2(std::string_view lines, std::string& text) {
  text_lines each(lines);
  for (std::string_view line; each.next(line);) {
    if (each.ended()) {
      if (!line.empty() || each.number() == 1) return false;  // a last line break, after one line at least
      break;
    }
    const size_t eq = line.find('=');
    if (eq == 0 || eq == std::string_view::npos || line.find('\r') != std::string_view::npos) return false;
  }
  text = "[" + std::string(save_section) + "]\n";
  text += lines;
  return true;
}

// The fewest characters a code of any format can have: its header and the smallest stream.
constexpr size_t shortest_code = (header_bytes + 8) * 4 / 3;

// Format 2's stream starts from a preset dictionary of the format-1 keys, each with a
// nought: a fresh record's code is a few hundred letters instead of well over a thousand. The
// dictionary is made of the frozen list, so it never changes with the record.
const std::string& format_2_dictionary() {
  static const std::string d = [] {
    std::string out;
    for (std::string_view key : format_1_keys) out += std::string(key) + "=0\n";
    return out;
  }();
  return d;
}

std::string deflate_text(std::string_view text, const std::string& dictionary) {
  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dictionary.data()), static_cast<uInt>(dictionary.size()));
  std::string packed(deflateBound(&z, static_cast<uLong>(text.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(packed.data());
  z.avail_out = static_cast<uInt>(packed.size());
  deflate(&z, Z_FINISH);
  packed.resize(z.total_out);
  deflateEnd(&z);
  return packed;
}

enum class inflated { whole, cut, damaged };

// Unpacks exactly length bytes; cut when the stream ends before them.
inflated inflate_text(std::string_view packed, uint32_t length, const std::string* dictionary, std::string& out) {
  out.assign(length, '\0');
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return inflated::damaged;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = length;
  int rc = inflate(&z, Z_FINISH);
  if (rc == Z_NEED_DICT && dictionary) {
    inflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dictionary->data()),
                         static_cast<uInt>(dictionary->size()));
    rc = inflate(&z, Z_FINISH);
  }
  inflated result = inflated::damaged;
  if (rc == Z_STREAM_END && z.total_out == length) result = inflated::whole;
  else if (rc == Z_BUF_ERROR && z.avail_in == 0 && z.avail_out > 0)
    result = inflated::cut;  // the input ran out before the text it promised
  inflateEnd(&z);
  return result;
}

}  // namespace

std::string export_save_code(const store_record& s) {
  const std::string text = lines_of(s);
  const std::string packed = deflate_text(text, format_2_dictionary());
  std::string payload;
  payload += static_cast<char>(save_code_version);
  put_u32(payload, static_cast<uint32_t>(text.size()));
  put_u32(payload, crc_of(text));
  payload += packed;
  return base64url_encode(payload);
}

bool decode_save_code(std::string_view code, std::string& text, std::string& why) {
  text.clear();
  // the import dialog keeps at most this much: a paste that fills it was cut there
  if (code.size() >= max_save_code_length) {
    why = "That text is too long to be a save code.";
    return false;
  }
  std::string compact;
  for (char c : code)
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') compact += c;
  if (compact.empty()) {
    why = "There is no code to import.";
    return false;
  }
  if (compact.find_first_not_of(alphabet) != std::string::npos) {
    why = "That is not a save code: it holds letters no code has.";
    return false;
  }
  if (compact.size() < shortest_code) {
    why = "That is too short to be a save code.";
    return false;
  }
  std::string payload;
  // every letter is a code's, so what fails here is the end: a length, or last bits, that no
  // whole code has
  if (!base64url_decode(compact, payload)) {
    why = "That code is cut short: copy it again, whole.";
    return false;
  }
  const unsigned version = static_cast<unsigned char>(payload[0]);
  if (version > save_code_version) {
    why = "That code comes from a newer version of the game: update the game first.";
    return false;
  }
  if (version == 0) {
    why = "That code is damaged.";
    return false;
  }
  const uint32_t length = get_u32(payload, 1), crc = get_u32(payload, 5);
  if (length == 0 || length > max_text_bytes) {
    why = "That code is damaged.";
    return false;
  }
  std::string out;
  const inflated got = inflate_text(std::string_view(payload).substr(header_bytes), length,
                                    version >= 2 ? &format_2_dictionary() : nullptr, out);
  if (got != inflated::whole) {
    why = got == inflated::cut ? "That code is cut short: copy it again, whole." : "That code is damaged.";
    return false;
  }
  if (crc_of(out) != crc) {
    why = "That code is damaged: its checksum does not match.";
    return false;
  }
  if (!(version == 1 ? text_of_format_1(out, text) : text_of_format_2(out, text))) {
    text.clear();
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
  // a key the code's game did not have yet comes back at its default, as it would for a new player
  const store_record fresh{};
  for (const auto& k : save_keys()) {
    if (!k.read || ini.has(save_section, k.key)) continue;
    if (k.field->number) ini.write_real(save_section, k.key, fresh.*k.field->number);
    else
      ini.write_string(save_section, k.key, fresh.*k.field->text);
  }
  // checked whole: now the record is replaced, by the same path a file takes
  load_record(g, ini);
  save_game(g);
  return true;
}

}  // namespace tamsovar

#include "state/save_file.h"

#include <charconv>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "platform/game.h"
#include "platform/number_chars.h"
#include "platform/text_lines.h"

namespace tamsovar {

namespace {

std::vector<save_key> build_keys() {
  std::vector<save_key> keys;
  for (const auto& f : store_fields()) {
    if (f.life != field_life::progress && f.life != field_life::run) continue;
    // The file closes with a second copy of the saltmarsh flag just before the marrow flag:
    // older files carry it, so it stays, written and ignored.
    if (f.name == "code_marrow") keys.push_back({"saltmarsh", find_store_field("code_saltmarsh"), false});
    keys.push_back({f.name, &f, true});
  }
  return keys;
}

bool is_read_key(std::string_view key) {
  static const std::unordered_set<std::string_view> names = [] {
    std::unordered_set<std::string_view> n;
    for (const auto& k : save_keys())
      if (k.read) n.insert(k.key);
    return n;
  }();
  return names.count(key) > 0;
}

// Only the record's keys, in its section or above the first section line, are kept: a file
// of junk keys costs no memory.
bool keep_key(std::string_view section, std::string_view key) {
  return (section == save_section || section.empty()) && is_read_key(key);
}

// One file read whole and judged.
struct reading {
  read_status status = read_status::missing;
  std::string bytes;
  ini_store ini;
  bool cut = false;  // it says how many keys it holds and holds fewer, or its last line is torn
  bool usable() const { return status == read_status::ok && !cut && ini.key_count() > 0; }
};

void read_save(const std::filesystem::path& path, reading& r) {
  r.status = read_file_whole(path, ini_store::max_file_bytes, r.bytes);
  r.ini.clear();
  r.cut = false;
  if (r.status != read_status::ok) return;
  parse_save_text(r.ini, r.bytes);
  r.cut = !save_text_is_whole(text_as_utf8(r.bytes));
}

std::string why_unusable(const reading& r) {
  if (r.status == read_status::ok && r.cut) return "cut short";
  switch (r.status) {
    case read_status::too_large: return "too large";
    case read_status::unreadable: return "unreadable";
    default: return "damaged";
  }
}

// Moves a damaged file out of the way under a name not yet taken; "" if it could not be moved.
std::string move_aside(const std::filesystem::path& dir) {
  std::error_code ec;
  for (int n = 1; n <= 99; ++n) {
    std::string name(aside_file_name);
    if (n > 1) name += "-" + std::to_string(n);
    if (std::filesystem::exists(dir / name, ec)) continue;
    std::filesystem::rename(dir / save_file_name, dir / name, ec);
    return ec ? "" : name;
  }
  return "";
}

}  // namespace

std::span<const save_key> save_keys() {
  static const std::vector<save_key> keys = build_keys();
  return keys;
}

void parse_save_text(ini_store& ini, std::string_view text) { ini.parse(text, keep_key); }

std::string save_text(const store_record& s) {
  std::string out;
  out.reserve(6000);
  out += "; " + std::to_string(save_keys().size()) + " keys\n";
  out += "[" + std::string(save_section) + "]\n";
  for (const auto& k : save_keys()) {
    out += k.key;
    out += '=';
    if (k.field->number) {
      // the shortest text that reads back as the same number
      char buf[40];
      const double v = s.*k.field->number;
      const char* end = std::isfinite(v) ? shortest_chars(buf, buf + sizeof buf, v) : nullptr;
      if (end) out.append(buf, static_cast<size_t>(end - buf));
      else
        out += '0';
    } else {
      // one line per key: a line break in a text would tear the file
      out += '"';
      for (char c : s.*k.field->text) out += c == '\n' || c == '\r' ? ' ' : c;
      out += '"';
    }
    out += '\n';
  }
  return out;
}

std::optional<size_t> declared_key_count(std::string_view text) {
  const size_t nl = text.find('\n');
  std::string_view line = trim_blanks(text.substr(0, nl == std::string_view::npos ? text.size() : nl));
  if (!line.starts_with(';')) return std::nullopt;
  line = trim_blanks(line.substr(1));
  size_t n = 0;
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), n);
  if (ec != std::errc() || end == line.data() ||
      trim_blanks(line.substr(static_cast<size_t>(end - line.data()))) != "keys")
    return std::nullopt;
  return n;
}

bool save_text_is_whole(std::string_view text) {
  const std::optional<size_t> declared = declared_key_count(text);
  if (!declared) return true;  // an older file, or one written by hand: taken as it is
  if (!text.ends_with('\n')) return false;
  size_t keys = 0;
  text_lines lines(text);
  for (std::string_view raw; lines.next(raw);) {
    const std::string_view line = trim_blanks(raw);
    if (line.empty() || line.front() == ';' || line.front() == '#' || line.front() == '[') continue;
    const size_t eq = line.find('=');
    if (eq != std::string_view::npos && !trim_blanks(line.substr(0, eq)).empty()) ++keys;
  }
  return keys >= *declared;
}

bool save_game(game& g) { return g.storage.writer().submit(g.storage.dir() / save_file_name, save_text(g.store)); }

bool load_record(game& g, const ini_store& ini) {
  // a file that lost its section line still holds its keys at the top
  const std::string_view section = ini.has_section(save_section) ? save_section : std::string_view{};
  bool any = false;
  for (const auto& k : save_keys()) any = any || (k.read && ini.has(section, k.key));
  if (!any) return false;
  for (const auto& k : save_keys()) {
    if (!k.read) continue;
    // the current value is the default, so a missing or unreadable value changes nothing
    if (k.field->number) {
      double& v = g.store.*k.field->number;
      v = ini.read_real(section, k.key, v);
    } else {
      std::string& t = g.store.*k.field->text;
      t = ini.read_string(section, k.key, t);
    }
  }
  apply_field_limits(g.store);
  return true;
}

save_report load_game(game& g) {
  const std::filesystem::path dir = g.storage.dir();
  g.storage.writer().flush();  // what was saved is what is read
  save_report report;
  reading main;
  read_save(dir / save_file_name, main);
  if (main.usable()) {
    load_record(g, main.ini);
    report.source = save_source::file;
    // the last file that loaded is the one to fall back on
    g.storage.writer().submit(dir / backup_file_name, std::move(main.bytes));
    return report;
  }
  std::string damage;
  if (main.status != read_status::missing) {
    damage = why_unusable(main);
    report.aside = move_aside(dir);
  }
  reading backup;
  read_save(dir / backup_file_name, backup);
  const bool restored = backup.usable() && load_record(g, backup.ini);
  if (restored) report.source = save_source::backup;
  if (!damage.empty()) {
    report.notice = "Save " + damage + (report.aside.empty() ? "" : " (kept as " + report.aside + ")") +
                    (restored ? ": the last good save is back." : ": starting afresh.");
  } else if (restored) {
    report.notice = "Save missing: the last good save is back.";
  }
  if (!report.notice.empty()) g.notices.show(report.notice);
  return report;
}

std::string save_notice_preview(game& g) {
  const std::filesystem::path dir = g.storage.dir();
  g.storage.writer().flush();
  reading main;
  read_save(dir / save_file_name, main);
  if (main.usable()) return "";
  reading backup;
  read_save(dir / backup_file_name, backup);
  const bool restorable = backup.usable();
  if (main.status == read_status::missing)
    return restorable ? "Save missing: tap to bring back the last good save." : "";
  return "Save " + why_unusable(main) +
         (restorable ? ": tap to bring back the last good save." : ": it will be kept aside.");
}

}  // namespace tamsovar

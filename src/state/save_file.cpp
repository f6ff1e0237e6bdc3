#include "state/save_file.h"

#include <unordered_set>
#include <vector>

#include "platform/game.h"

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
  bool usable() const { return status == read_status::ok && ini.key_count() > 0; }
};

void read_save(const std::filesystem::path& path, reading& r) {
  r.status = read_file_whole(path, ini_store::max_file_bytes, r.bytes);
  r.ini.clear();
  if (r.status == read_status::ok) parse_save_text(r.ini, r.bytes);
}

std::string why_unusable(const reading& r) {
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
  ini_store ini;
  ini.open_new(save_file_name);
  for (const auto& k : save_keys()) {
    if (k.field->number) ini.write_real(save_section, k.key, s.*k.field->number);
    else
      ini.write_string(save_section, k.key, s.*k.field->text);
  }
  return ini.text();
}

bool save_game(game& g) {
  ini_store& ini = g.storage;
  ini.open_new(save_file_name);
  for (const auto& k : save_keys()) {
    if (k.field->number) ini.write_real(save_section, k.key, g.store.*k.field->number);
    else
      ini.write_string(save_section, k.key, g.store.*k.field->text);
  }
  return ini.close();
}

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

/*
 * Gives the balancing numbers scattered over the tuning set, the enemy rows, the waves and the two
 * upgrade tables one list of names, each with a pointer to the live value, its default and its
 * allowed range. A tune text is checked against that list line by line, and its values are written
 * only if no line failed. The list takes its defaults from the live values when it is first asked
 * for, so that must happen before anything else changes them. Resetting and reporting changes both
 * compare with or restore those defaults.
 */
#include "tunables.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "battlefield/areas.h"
#include "battlefield/enemies.h"
#include "battlefield/wave_gen.h"
#include "home/perm_upgrades.h"
#include "progression/gold_upgrades.h"
#include "platform/text_lines.h"
#include "state/tuning.h"

namespace tamsovar {

namespace {

// Far beyond any price a career reaches (prices stop at 1e15 in the record).
constexpr double most_price = 1e15;

// "Mystic Meadows" -> "mysticmeadows"
std::string key(std::string_view words) {
  // Anything but ASCII letters and digits is dropped, underscores included, so a key cannot
  // contain the '.', '=' or '#' that have a meaning in names and tune lines.
  std::string out;
  for (char c : words)
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
    else if (c >= 'A' && c <= 'Z')
      out += static_cast<char>(c - 'A' + 'a');
  return out;
}

std::vector<tunable> build() {
  std::vector<tunable> t;
  // Stores both the address of v and its value now, the latter as the fallback. The address is
  // kept for the whole run, so v must be a number in a lasting table and never a local copy.
  auto add = [&](std::string name, double& v, double lo, double hi, bool whole, std::string about) {
    t.push_back({std::move(name), &v, v, lo, hi, whole, std::move(about)});
  };
  add("payout.per_stage", tune.payout_per_stage, 0, 1e6, false, "gems per stage reached in the game-over payout");
  add("payout.per_level", tune.payout_per_level, 0, 1e6, false, "gems per Knight level in the payout");
  add("payout.kills_per_gem", tune.payout_kills_per_gem, 1, 1e6, false, "kills for one gem in the payout");
  add("payout.end_chest_share", tune.end_chest_share, 0, 100, false,
      "the advertised end chest's gems as a share of the payout");
  add("drop.loot_chest", tune.loot_chest_chance, 0, 100, false, "percent chance of a loot chest in a wave");
  add("drop.loot_chest_item", tune.loot_chest_item_chance, 0, 100, false, "percent chance of an item in a chest");
  add("drop.xp_orb", tune.xp_orb_chance, 0, 100, false, "percent chance of an experience orb from a kill");
  add("drop.boss_gems", tune.boss_gems, 0, 1000, true, "gems a felled boss drops");
  add("enemy.hp_per_level", tune.enemy_hp_per_level, 0, 1e6, false, "enemy health per enemy level");
  add("enemy.damage_per_level", tune.enemy_damage_per_level, 0, 1e6, false, "enemy damage per enemy level");
  add("enemy.blood_moon_factor", tune.blood_moon_factor, 0, 1000, false,
      "health and damage multiple of the rank and file under a Blood Moon");
  add("wave.count_factor", tune.wave_count_factor, 0, 100, false, "every wave line's count is multiplied by it");
  // The health multiple stops at 0.001, so tuning cannot bring it to zero, while the damage
  // multiple may be 0.
  for (const enemy_row* r : enemy_rows()) {
    const std::string k = key(r->name.substr(6));  // past "enemy_"
    add("enemy." + k + ".hp_factor", r->hp_factor, 0.001, 1000, false,
        std::string(r->display_name) + ": health multiple");
    add("enemy." + k + ".damage_factor", r->damage_factor, 0, 1000, false,
        std::string(r->display_name) + ": damage multiple");
  }
  const auto areas = area_names();
  for (size_t a = 0; a < areas.size(); ++a) {
    // Made afresh for each area, so the numbering of repeated kinds starts again there.
    std::map<std::string, int> seen;
    for (wave_line& l : tunable_area_wave(a)) {
      std::string k = key(l.kind->name.substr(6));
      // An area may list one kind in several waves lines, and each needs its own name because
      // find_tunable returns the first match. The first keeps the bare key, the second gets "2"
      // and the third "3".
      if (int n = ++seen[k]; n > 1) k += std::to_string(n);
      const std::string base = "wave." + key(areas[a]) + "." + k;
      const std::string who = std::string(areas[a]) + ", " + l.kind->display_name;
      add(base + ".count", l.count, 0, 10000, false, who + ": count in a wave");
      add(base + ".per_lure", l.per_lure, 0, 1000, false, who + ": more per lure");
    }
  }
  for (gold_upgrade_info& u : tunable_gold_upgrades()) {
    const std::string base = "gold." + key(u.kind->name.substr(12));  // past "btn_upgrade_"
    add(base + ".rise", u.base_step, 0, most_price, false, "gold price rise per purchase, before 2 x level");
    add(base + ".late_above", u.threshold, 0, 1e9, true, "the level past which the late rise adds");
    add(base + ".late_rise", u.late_factor, 0, most_price, false, "late price rise per level");
  }
  for (perm_upgrade& u : tunable_perm_upgrades()) {
    const std::string base = "perm." + key(u.kind->name.substr(9));  // past "btn_perm_"
    add(base + ".rise", u.rise_base, 0, most_price, false, "gem price rise per purchase");
    add(base + ".rise_per_level", u.rise_per_level, 0, most_price, false, "gem price rise per level");
    add(base + ".extra_above", u.extra_above, 0, 1e9, true, "the level past which the extra rise adds");
    add(base + ".extra", u.extra_fixed, 0, most_price, false, "extra rise per purchase");
    add(base + ".extra_per_level", u.extra_per_level, 0, most_price, false, "extra rise per level");
  }
  return t;
}

// Exact and short: 0.1, 1e+15, 2.5.
std::string plain(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

}  // namespace

const std::vector<tunable>& tunables() {
  // The table is never altered after this, so the pointers that find_tunable gives out stay valid.
  static const std::vector<tunable> table = build();  // the defaults are read here, once
  return table;
}

const tunable* find_tunable(std::string_view name) {
  for (const tunable& t : tunables())
    if (t.name == name) return &t;
  return nullptr;
}

// Applies all of a text or none of it. Each faulty line adds one message with the file and line
// number, and reading goes on, so one run reports every bad line.
bool apply_tune_text(std::string_view text, const std::string& file, std::vector<std::string>& errors) {
  std::vector<std::pair<const tunable*, double>> sets;
  std::map<std::string, int> first_line;
  const size_t errors_before = errors.size();
  text_lines lines(text);
  for (std::string_view raw; lines.next(raw);) {
    const int n = lines.number();
    auto fault = [&](const std::string& m) { errors.push_back(file + ":" + std::to_string(n) + ": " + m); };
    // Cuts a '#' comment first; without one, find gives npos and substr keeps the whole line.
    const std::string line(trim_blanks(raw.substr(0, raw.find('#'))));
    if (line.empty()) continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      fault("expected name = value, got '" + line + "'");
      continue;
    }
    const std::string name(trim_blanks(std::string_view(line).substr(0, eq)));
    const std::string value(trim_blanks(std::string_view(line).substr(eq + 1)));
    const tunable* t = find_tunable(name);
    if (!t) {
      fault("no tunable named '" + name + "' (--list-tunables shows them)");
      continue;
    }
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    // The empty test is needed because strtod gives 0 for empty text with end at its terminator.
    // *end catches leftovers as in "5x", and isfinite refuses "nan", "inf" and overflow such as
    // 1e999.
    if (value.empty() || *end || !std::isfinite(v)) {
      fault(name + ": '" + value + "' is not a number");
      continue;
    }
    if (v < t->lo || v > t->hi) {
      fault(name + ": " + plain(v) + " is outside " + plain(t->lo) + " to " + plain(t->hi));
      continue;
    }
    if (t->whole && v != std::floor(v)) {
      fault(name + ": " + plain(v) + " is not a whole number");
      continue;
    }
    // Comes after the other checks, so a refused line does not count as the first setting of its
    // name.
    if (auto [at, fresh] = first_line.emplace(name, n); !fresh) {
      fault(name + " is set already on line " + std::to_string(at->second));
      continue;
    }
    sets.emplace_back(t, v);
  }
  // Compares counts because the caller's list may already hold errors from elsewhere.
  if (errors.size() != errors_before) return false;
  for (auto& [t, v] : sets) *t->value = v;
  return true;
}

bool apply_tune_file(const std::filesystem::path& path, std::vector<std::string>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path.string() + ": cannot be read");
    return false;
  }
  std::stringstream text;
  // An empty file leaves the text empty, which sets nothing and counts as success.
  text << in.rdbuf();
  return apply_tune_text(text.str(), path.string(), errors);
}

void reset_tunables() {
  for (const tunable& t : tunables()) *t.value = t.fallback;
}

std::string changed_tunables() {
  std::string out;
  // Each line has the name = value form that apply_tune_text reads; the result is empty when
  // nothing differs.
  for (const tunable& t : tunables())
    if (*t.value != t.fallback) out += t.name + " = " + plain(*t.value) + "\n";
  return out;
}

std::string list_tunables() {
  std::ostringstream out;
  for (const tunable& t : tunables())
    out << t.name << " = " << plain(t.fallback) << "  [" << plain(t.lo) << " to " << plain(t.hi)
        << (t.whole ? ", whole" : "") << "]  " << t.about << "\n";
  return out.str();
}

}  // namespace tamsovar

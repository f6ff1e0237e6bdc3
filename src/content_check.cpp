#include "content_check.h"

#include <algorithm>
#include <fstream>
#include <set>

#include <unistd.h>

#include "battlefield/areas.h"
#include "battlefield/drops.h"
#include "battlefield/enemies.h"
#include "battlefield/wave_gen.h"
#include "ui/button.h"
#include "home/shop.h"
#include "platform/game.h"
#include "platform/headless/headless.h"
#include "platform/synth/load_audio.h"
#include "progression/guardians.h"
#include "rooms.h"

namespace tamsovar {

namespace {

// How long the scripted run stays in each room: long enough in the battle room for the wave
// to come, the fight to start and the first enemies to fall.
constexpr int frames_per_room = 120, frames_in_battle = 1500;

struct asked {
  std::string who;   // "enemy_goblin", "the scripted run in rm_maingame"
  std::string what;  // "sprite", "sound"
  std::string name;
  std::string row;                  // a word the row's line spells too ("Dark Lair"), or empty
  const enemy_row* kind = nullptr;  // the enemy row that asks, which knows its own line
};

class checker {
 public:
  checker(const asset_store& assets, const std::filesystem::path& source_dir) : assets_(assets) {
    std::error_code ec;
    if (!std::filesystem::is_directory(source_dir / "src", ec)) return;
    for (auto& e : std::filesystem::recursive_directory_iterator(source_dir / "src", ec))
      if (const auto ext = e.path().extension();
          e.is_regular_file() && (ext == ".cpp" || ext == ".h" || ext == ".def"))
        sources_.push_back(e.path());
    std::sort(sources_.begin(), sources_.end());  // the same first hit on every machine
    root_ = source_dir;
  }

  // `row` is a word spelled on the table row's line beside the name, so the line found is
  // the row's even when the name is spelled elsewhere too.
  void sprite(const std::string& who, std::string_view name, std::string_view row = {}) {
    if (!assets_.find(name)) fault({who, "sprite", std::string(name), std::string(row)});
  }
  // A sprite an enemy row asks for, at the row's line.
  void sprite(const std::string& who, std::string_view name, const enemy_row& kind) {
    if (!assets_.find(name)) fault({who, "sprite", std::string(name), {}, &kind});
  }
  // A fault of the tables themselves, at the line spelling `name`.
  void table(std::string_view name, const std::string& message) {
    if (!reported_.insert("table " + message).second) return;
    faults.push_back({spelled_at(std::string(name), {}), message});
  }
  // A fault of an enemy kind, at its row.
  void table(const enemy_row& kind, const std::string& message) {
    if (!reported_.insert("table " + message).second) return;
    faults.push_back({written_at(kind), message});
  }
  void sound(const std::string& who, std::string_view name, std::string_view row = {}) {
    for (auto& c : assets_.clips)
      if (c.name == name) return;
    fault({who, "sound", std::string(name), std::string(row)});
  }

  std::vector<content_fault> faults;

 private:
  void fault(const asked& a) {
    if (!reported_.insert(a.what + " " + a.name).second) return;
    const char* file_kind = a.what == "sound" ? "no .snd or .mus file" : "no .spr file";
    faults.push_back({a.kind ? written_at(*a.kind) : spelled_at(a.name, a.row),
                      a.who + " asks for " + a.what + " '" + a.name + "', which " + file_kind + " defines"});
  }

  // The first source line holding the name as a string literal, on the row's line when the
  // row's word is known and found.
  std::string spelled_at(const std::string& name, const std::string& row) const {
    const std::string quoted = "\"" + name + "\"", row_quoted = "\"" + row + "\"";
    std::string first;
    for (auto& path : sources_) {
      std::ifstream in(path);
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        if (line.find(quoted) == std::string::npos) continue;
        const std::string here = std::filesystem::relative(path, root_).generic_string() + ":" + std::to_string(n);
        if (row.empty() || line.find(row_quoted) != std::string::npos) return here;
        if (first.empty()) first = here;
      }
    }
    return first;
  }

  // The row's own line, in the source tree's spelling of its file ("src/battlefield/...:3"):
  // the compiler's name for the file may start anywhere, or be the path in the tree itself.
  std::string written_at(const enemy_row& kind) const {
    const std::string file = std::filesystem::path(kind.file).generic_string();
    for (auto& path : sources_) {
      const std::string rel = std::filesystem::relative(path, root_).generic_string();
      if (file == rel || (file.size() > rel.size() && file.ends_with("/" + rel)))
        return rel + ":" + std::to_string(kind.line);
    }
    return {};
  }

  const asset_store& assets_;
  std::vector<std::filesystem::path> sources_;
  std::filesystem::path root_;
  std::set<std::string> reported_;
};

void walk_tables(checker& c) {
  for (const enemy_row* r : enemy_rows()) {
    const std::string who(r->name);
    c.sprite(who, r->sprite, *r);
    c.sprite(who, r->death_sprite, *r);
  }
  for (const guardian_info& gi : guardian_table())
    c.sprite(std::string("guardian ") + gi.name, gi.sprite, gi.name);
  for (const item_row& r : item_rows()) c.sprite(std::string(r.kind.name), r.sprite, r.kind.name);
  for (const shop_item& s : shop_items()) c.sprite(std::string("shop item ") + s.name, s.icon, s.name);
  for (button_face f : {button_face::wide, button_face::square, button_face::tab, button_face::small})
    c.sprite("the button faces", face_sprite(f));
  for (const area_row& a : area_rows()) {
    const std::string who = "area " + std::string(a.name);
    c.sound(who, a.track, a.name);
    c.sprite(who, a.look.decor, a.name);
  }
  for (std::string_view name : required_clip_names()) c.sound("the audio service", name);
  for (const area_row& a : area_rows()) {
    if (area_wave(a.name).empty()) c.table(a.name, "area " + std::string(a.name) + " has no wave table");
    for (const wave_line& l : area_wave(a.name)) {
      c.sprite("the wave of " + std::string(a.name), l.kind->sprite, *l.kind);
      c.sprite("the wave of " + std::string(a.name), l.kind->death_sprite, *l.kind);
    }
  }
  for (const enemy_row* r : kinds_in_no_wave(enemy_rows()))
    c.table(*r, std::string(r->name) + " is a regular enemy kind that no area's wave brings");
}

// Every room for a while, drawn, with a fresh save: what the code asks for on the way.
void scripted_run(const asset_store& assets, checker& c) {
  std::error_code ec;
  const auto save_dir = std::filesystem::temp_directory_path(ec) / ("tamsovar-check-" + std::to_string(::getpid()));
  std::vector<std::string> rooms;
  {
    headless_platform platform;
    game g(assets, platform.services(), save_dir);
    install_game(g);
    rooms = g.room_names();
  }
  for (const std::string& room : rooms) {
    std::filesystem::remove_all(save_dir, ec);
    headless_platform platform;
    platform.ads.loaded = true;
    game g(assets, platform.services(), save_dir);
    g.screen.enabled = true;
    install_game(g);
    g.start(room);
    const int frames = room == "rm_maingame" ? frames_in_battle : frames_per_room;
    for (int f = 0; f < frames; ++f) g.frame();
    const std::string who = "the scripted run in " + room;
    for (const std::string& name : assets.missing()) c.sprite(who, name);
    for (const auto& p : platform.audio.played) c.sound(who, p.name);
  }
  std::filesystem::remove_all(save_dir, ec);
}

}  // namespace

std::vector<const enemy_row*> kinds_in_no_wave(std::span<const enemy_row* const> kinds) {
  std::set<const enemy_row*> brought;
  for (std::string_view area : area_names())
    for (const wave_line& l : area_wave(area)) brought.insert(l.kind);
  std::vector<const enemy_row*> missing;
  for (const enemy_row* r : kinds)
    if (!r->boss && !brought.count(r)) missing.push_back(r);
  return missing;
}

std::vector<content_fault> check_content(const asset_store& assets, const std::filesystem::path& source_dir) {
  checker c(assets, source_dir);
  walk_tables(c);
  scripted_run(assets, c);
  return std::move(c.faults);
}

std::vector<content_fault> check_tables(const asset_store& assets) {
  checker c(assets, {});
  walk_tables(c);
  return std::move(c.faults);
}

}  // namespace tamsovar

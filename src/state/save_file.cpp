#include "state/save_file.h"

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

}  // namespace

std::span<const save_key> save_keys() {
  static const std::vector<save_key> keys = build_keys();
  return keys;
}

bool save_game(game& g) {
  ini_store& ini = g.storage;
  ini.open_new(save_file_name);
  for (const auto& k : save_keys()) {
    if (k.field->number) ini.write_real(save_section, k.key, g.store.*k.field->number);
    else ini.write_string(save_section, k.key, g.store.*k.field->text);
  }
  return ini.close();
}

void load_game(game& g) {
  ini_store& ini = g.storage;
  ini.open(save_file_name);
  for (const auto& k : save_keys()) {
    if (!k.read) continue;
    // the current value is the default, so a missing or unreadable value changes nothing
    if (k.field->number) {
      double& v = g.store.*k.field->number;
      v = ini.read_real(save_section, k.key, v);
    } else {
      std::string& t = g.store.*k.field->text;
      t = ini.read_string(save_section, k.key, t);
    }
  }
  ini.close();
  apply_field_limits(g.store);
}

}  // namespace tamsovar

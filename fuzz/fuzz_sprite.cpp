// The sprite parser under any bytes, with the game's own palette: faults are reported as
// file:line messages, never crashes, hangs or undefined behaviour.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/assets.h"

namespace {
const tamsovar::asset_store& palette_only() {
  static const tamsovar::asset_store* store = [] {
    auto* full = new tamsovar::asset_store;
    std::vector<tamsovar::asset_error> errors;
    tamsovar::load_sprites(*full, TAMSOVAR_ASSET_DIR, errors);
    auto* s = new tamsovar::asset_store;
    s->palette = full->palette;
    s->palette_colors = full->palette_colors;
    delete full;
    return s;
  }();
  return *store;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tamsovar::asset_store store;
  store.palette = palette_only().palette;
  store.palette_colors = palette_only().palette_colors;
  std::vector<tamsovar::asset_error> errors;
  tamsovar::parse_sprite_text(store, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.spr",
                              errors);
  return 0;
}

// The save-code import under any pasted text: a code either fails with a reason and changes
// nothing, or replaces the record with one inside every field's limits, whose own code
// imports to the same record.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/game.h"
#include "platform/headless/headless.h"
#include "state/save_code.h"
#include "state/save_file.h"

namespace {

using namespace tamsovar;

struct fixture {
  asset_store assets;
  headless_platform platform;
  std::unique_ptr<game> g;
  // a folder under a device, which no one can make: an import's save fails, nothing touches the disk
  fixture() { g = std::make_unique<game>(assets, platform.services(), std::filesystem::path("/dev/null/fuzz")); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fixture f;
  game& g = *f.g;
  g.store = store_record{};
  const std::string_view code(reinterpret_cast<const char*>(data), size);
  std::string why;
  const std::string before = save_text(g.store);
  if (!import_save_code(g, code, why)) {
    if (why.empty() || save_text(g.store) != before) std::abort();
    return 0;
  }
  for (const auto& k : save_keys())
    if (k.field->number && !std::isfinite(g.store.*k.field->number)) std::abort();
  store_record copy = g.store;
  if (apply_field_limits(copy) != 0) std::abort();
  const std::string once = save_text(g.store);
  g.store = store_record{};
  if (!import_save_code(g, export_save_code(copy), why) || save_text(g.store) != once) std::abort();
  g.storage.writer().take_results();  // the failed saves' reports, dropped
  return 0;
}

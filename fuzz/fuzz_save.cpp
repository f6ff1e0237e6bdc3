// The save loader under any bytes: the file as it comes (any encoding, any size up to what
// the fuzzer sends) is read into a record, which must hold only finite numbers, and saving
// that record and loading it again must give the same text: what the game writes it reads.
// The same bytes go through the save-code reader, whose decoded text takes the same path.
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
  fixture() { g = std::make_unique<game>(assets, platform.services(), std::filesystem::path{}); }
};

std::string load_and_save(game& g, std::string_view bytes) {
  g.store = store_record{};
  ini_store ini;
  parse_save_text(ini, bytes);
  load_record(g, ini);
  for (const auto& k : save_keys())
    if (k.field->number && !std::isfinite(g.store.*k.field->number)) std::abort();
  return save_text(g.store);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fixture f;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string once = load_and_save(*f.g, bytes);
  const std::string twice = load_and_save(*f.g, once);
  if (once != twice) std::abort();
  std::string text, why;
  if (decode_save_code(bytes, text, why)) load_and_save(*f.g, text);
  return 0;
}

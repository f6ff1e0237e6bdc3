// The window settings file under any bytes: a size is either none or one a window may take,
// and what is written back reads back as the same settings.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/screen_fit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tamsovar;
  const window_settings s = window_settings_from_text(std::string_view(reinterpret_cast<const char*>(data), size));
  const bool none = s.w == 0 && s.h == 0;
  if (!none && (s.w < 100 || s.h < 100 || s.w > 16384 || s.h > 16384)) std::abort();
  const window_settings again = window_settings_from_text(window_settings_text(s));
  if (!none && (again.w != s.w || again.h != s.h)) std::abort();
  if (again.fullscreen != s.fullscreen) std::abort();
  return 0;
}

// The desktop build shows the game in an SDL window (the browser build links its own display).
#include "platform/sdl/sdl_display.h"

namespace tamsovar {

std::unique_ptr<display_backend> make_display_backend() { return std::make_unique<sdl_display>(); }

}  // namespace tamsovar

#include "platform/sdl/sdl_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace tamsovar {

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)

bool x11_window_size(SDL_Window* window, int& w, int& h) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // SDL loads Xlib itself when it talks to X; the game asks it through the same library,
  // found at run time, so that it needs no link of its own to it.
  using get_geometry =
      Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
  static get_geometry geometry = [] {
    void* lib = SDL_LoadObject("libX11.so.6");
    return lib ? reinterpret_cast<get_geometry>(SDL_LoadFunction(lib, "XGetGeometry")) : nullptr;
  }();
  if (!geometry) return false;
  Window root = 0;
  int x = 0, y = 0;
  unsigned gw = 0, gh = 0, border = 0, depth = 0;
  if (!geometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &gw, &gh, &border, &depth))
    return false;
  w = static_cast<int>(gw), h = static_cast<int>(gh);
  return true;
}

#else

bool x11_window_size(SDL_Window*, int&, int&) { return false; }

#endif

}  // namespace tamsovar

// The size an X11 window really has on the X server, which is not always SDL's: without a
// window manager a switch to full screen is marked and reported as done, yet nobody resizes
// the window.
#pragma once

struct SDL_Window;

namespace tamsovar {

// The window's size as the X server has it. False where the window is not an X11 one or the
// server cannot be asked.
bool x11_window_size(SDL_Window* window, int& w, int& h);

}  // namespace tamsovar

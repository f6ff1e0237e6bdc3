// The display's loop: calls tick with the real seconds since the previous call, at the rate
// the display can show (paced on the desktop, animation frames in a browser), until tick
// returns false. In a browser it never returns: the page owns the loop from then on.
#pragma once

#include <functional>

namespace tamsovar {

void run_display_loop(const std::function<bool(double seconds)>& tick);

}  // namespace tamsovar

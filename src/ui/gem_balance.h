// The gem balance the menu screens show: the count in compact form beside a gem icon,
// right-aligned to (right, centre_y).
#pragma once

#include "platform/canvas.h"

namespace tamsovar {
class game;
void draw_gem_balance(canvas& c, const game& g, double right, double centre_y);
}  // namespace tamsovar

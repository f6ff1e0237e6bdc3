// Stand-ins for what the battle room calls in pieces still being built. Each line is a stub
// named as one: when the real kind or operation lands, its call sites switch to it and the
// line goes.
#pragma once

#include <string_view>

#include "platform/canvas.h"

namespace tamsovar {

class instance;
class hud;
class game;


}  // namespace tamsovar

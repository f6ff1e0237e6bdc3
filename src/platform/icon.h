// The game's icon, drawn from its own art: the Knight standing on a night-purple tile with a
// gold rim. The window shows it, and the install puts it in the desktop's icon sizes.
#pragma once

#include <vector>

#include "platform/assets.h"

namespace tamsovar {

struct icon_image {
  int size = 0;
  std::vector<pixel> argb;  // size * size, 0xAARRGGBB, row by row
};

// The icon at size x size screen pixels. Sizes that are a multiple of the 32 art pixels of
// the design are drawn pixel for pixel; others are averaged down from twice a multiple, so no
// row or column is doubled.
icon_image game_icon(const asset_store& assets, int size);

}  // namespace tamsovar

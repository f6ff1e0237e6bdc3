// The card face every screen draws a card with: name, art and level, the description with
// the numbers of the card's level, the copies in hand, and the upgrade marker on the
// collection screen when the card can be upgraded.
#pragma once

#include <string>

#include "platform/canvas.h"

namespace tamsovar {

class instance;
class game;

// A card face is this size at scale 1, centred on its position.
constexpr double card_width = 84, card_height = 136;

// The faces of the card picture.
enum class card_face { closed = 0, locked = 1, common = 2, rare = 3 };

// A bare face: the closed card, the locked card, or an empty face to draw a card on.
void draw_card_face(canvas& c, game& g, double cx, double cy, card_face face, double scale = 1, double alpha = 1);
// Card `id` at the instance's position, on its common or rare face; with the upgrade marker
// where the screen says the card can be upgraded.
void draw_card(canvas& c, const instance& who, double id, double scale = 1, bool upgrade_marker = false);
void draw_card_at(canvas& c, game& g, double cx, double cy, double id, double scale = 1,
                  bool upgrade_marker = false);

// The face's description with the numbers of level L.
std::string card_description(double id, double level);

}  // namespace tamsovar

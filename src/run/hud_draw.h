// What the stage controller shows over the battle in the late pass: the heads-up display,
// the pause veil and the game-over panel.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"

namespace tamsovar {

class hud;
class game;
struct store_record;

// Draws the whole battle display for this frame; the stage controller calls it from its
// late drawing pass.
void draw_battle_hud(canvas& c, const hud& h, const store_record& s);

// The tier the display shows: one more every hundred stages. It is only a display; the
// payout's multiplier steps at 101, 201 ... so at stage 100 this says 2 while 1 is paid.
double display_tier(double stage);
// The game-over panel's farewell, chosen by the stage controller's endMessage.
std::string_view farewell_line(double end_message);
// One line of the game-over panel, where it stands and how it is coloured.
struct panel_text {
  std::string text;
  double x, y;
  halign h;
  font_id font;
  colour top, bottom;
};
// The game-over panel's lines for the run as it ended.
std::vector<panel_text> game_over_texts(const store_record& s, double end_message);
// True while an instance of the kind named `kind` (or of a kind descending from it) is on
// screen. Lets the display step aside for screens it must not cover.
bool kind_on_screen(game& g, std::string_view kind);

}  // namespace tamsovar

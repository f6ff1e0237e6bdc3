// The page around the browser build. The page calls in (the state as JSON, the page hidden
// or shown, the text dialog's reply); the game calls out (a file of the save written, the first frame
// drawn, the text dialog asked). Everything browser-only lives here and in web/.
#pragma once

#include <vector>

#include "platform/game.h"
#include "platform/input.h"
#include "platform/services.h"

namespace tamsovar {

// The game the page's hooks act on, from now on.
void web_page_attach(game& g);
// Before a tick's steps: what the page asked for since the last tick, as input or as a pause.
void web_page_poll(game& g, std::vector<input_event>& out);
// Before each step: what the benchmark page asked to happen in the world (nothing in play).
void web_page_before_step(game& g);
// After a tick and its present: `steps` steps took `game_seconds` of simulation and draw-list
// building.
void web_page_after_tick(game& g, int steps, double game_seconds);
// Whether another tab of the game holds the save (the page's lock, asked before the game
// starts): this one then writes nothing.
bool web_save_in_use();
// The browser's clipboard: what the game puts there goes to the system's (the save code);
// pastes come through the page's own text box.
clipboard_service& web_clipboard();

}  // namespace tamsovar

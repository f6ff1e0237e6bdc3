#pragma once

namespace tamsovar {

class game;

// The game-start sequence: runs once, after every instance of the first room exists.
void game_start(game& g);

}  // namespace tamsovar

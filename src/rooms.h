#pragma once

namespace tamsovar {
class game;
// Registers every room of the game and the game-start sequence.
void install_game(game& g);
// The room the game starts in.
extern const char* const first_room;
}  // namespace tamsovar

#pragma once

#include <string>

namespace tamsovar {
class game;
// Registers every room of the game and the game-start sequence.
void install_game(game& g);
// The room the game starts in.
extern const char* const first_room;
// Starts the game straight in a named room (shots, checks), yet like any start: the save is
// read, as the title's first touch reads it, before the room's first instance exists, so a
// room that saves on creation keeps the player's progress.
void start_in_room(game& g, const std::string& room);
}  // namespace tamsovar

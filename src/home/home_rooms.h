// The rooms of home: the home screen and every menu screen. The title room is the run's
// (rooms.cpp puts it up), named here because an imported save starts the game over from it.
#pragma once

namespace tamsovar {
class game;
inline constexpr const char* title_room = "rm_title";
void install_home_rooms(game& g);
}  // namespace tamsovar

// The rooms outside the battle: the title, the story intro, home and every menu screen.
#pragma once

namespace tamsovar {
class game;
inline constexpr const char* title_room = "rm_title";
void install_home_rooms(game& g);
}  // namespace tamsovar

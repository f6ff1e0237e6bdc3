// Rooms as data: which kinds stand where when a room is entered.
#include "rooms.h"

#include "battlefield/scenery.h"
#include "home/home_rooms.h"
#include "platform/game.h"
#include "progression/battle_menu.h"
#include "progression/pause.h"
#include "run/player.h"
#include "run/story.h"
#include "run/title.h"
#include "ui/sound_settings.h"
#include "game_start.h"
#include "state/save_file.h"

namespace tamsovar {

const char* const first_room = title_room;

void install_game(game& g) {
  g.add_room(title_room, [](game& gm) {
    gm.create<title>(240, 210);
    gm.create<orvelle_logo>(424, 744);  // in the corner, clear of the sword in its stone
  });
  g.add_room("rm_story_intro", [](game& gm) { gm.create<story_controller>(0, 0); });
  install_home_rooms(g);  // home and the menu screens
  // The battle room, entered afresh for every stage. The Knight stands on the ground, left of
  // where the wave spawns; his creation brings the stage controller.
  g.add_room("rm_maingame", [](game& gm) {
    gm.create<run_player>(140, 560);
    place_stage_scenery(gm);  // after the stage controller has settled the area
    place_battle_menu(gm);    // the panel under the ground, its tabs, pause and speed
  });

  g.on_game_start = game_start;
  g.on_focus_change = focus_changed;
}

void start_in_room(game& g, const std::string& room) {
  // The game-start sequence runs in a room with nothing in it; the named room follows once
  // the record holds the save.
  const std::string start_up = "rm_start_up";
  if (!g.has_room(start_up)) g.add_room(start_up, [](game&) {});
  g.start(start_up);
  load_game(g);
  apply_sound_settings(g.audio, g.store);
  g.room_goto(room);
}

}  // namespace tamsovar

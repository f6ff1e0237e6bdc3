// Start-up: the options of the command line turned into a running game on this build's
// display (a window, an offscreen picture for a shot, a browser page, or none), its save
// folder, its services and its loop; played to the end, then the dump and the shot.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/assets.h"
#include "platform/house_ads.h"

namespace tamsovar {

class game;

struct launch_options {
  std::string save_dir;      // empty: the platform's private folder
  std::string input;         // timed input to replay
  std::string record;        // where the input of this session goes
  std::string dump;          // the state as JSON, at exit
  std::string shot;          // the last frame as a PNG
  std::string frame_hashes;  // a hash of the record and the instances after every frame
  bool headless = false;     // no window, no sound; as fast as possible
  bool seeded = false;       // seed instead of the clock
  uint64_t seed = 0;
  long long frames = -1;  // stop after this many; below 0: no limit
  ads_mode ads = ads_mode::house;
};

// What the game does at the points of start-up only it knows about.
struct launch_hooks {
  // Claims the save folder for this copy: false when another running copy owns it. (A
  // browser's tabs share one folder through the page's own lock, which is asked instead.)
  std::function<bool(const std::filesystem::path& dir)> claim_save_folder;
  // What a copy that finds the folder taken says.
  std::string save_in_use_message;
  // Puts the game in and starts it. in_use: the folder is another copy's, so the game shows
  // why and writes nothing. An exit status to end with at once, or -1 to play.
  std::function<int(game& g, bool in_use, const std::filesystem::path& save_dir)> start;
};

// Plays the game as the options ask; the process's exit status. In a browser it never
// returns: the page runs the game from then on.
int run_game(const launch_options& opt, asset_store& assets, const launch_hooks& hooks);

// Where the game cannot start, tells the player why in a message box over the desktop,
// unless the run is headless (its error output says it already).
void tell_cannot_start(const launch_options& opt, const std::string& title, const std::string& text);

}  // namespace tamsovar

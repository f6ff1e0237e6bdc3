// The game's feel: flying coins and gems, counters that catch up, badges, screen shake, the
// boss's banner and bar, and the sounds that go with them. It only watches and draws; the
// rules run the same without it (--no-feel).
#pragma once

#include <filesystem>

namespace tamsovar {

class game;

struct feel_settings {
  // No shake and no flying coins, and the confetti is not drawn, for players who need a
  // calmer screen. Kept in window.ini, never in the save.
  bool reduced_motion = false;
};

inline constexpr const char* feel_section = "feel";
feel_settings read_feel_settings(const std::filesystem::path& dir);

// Puts the layer over this game.
void install_feel(game& g, const feel_settings& s = {});

}  // namespace tamsovar

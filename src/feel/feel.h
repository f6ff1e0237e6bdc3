// The game's feel: flying coins and gems, counters that catch up, badges, screen shake, the
// boss's banner and bar, and the sounds that go with them. It only watches and draws; the
// rules run the same without it (--no-feel).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tamsovar {

class game;

struct feel_settings {
  // No shake and no flying coins, and the confetti is not drawn, for players who need a
  // calmer screen. Kept in window.ini, never in the save.
  bool reduced_motion = false;
};

inline constexpr const char* feel_section = "feel";
feel_settings read_feel_settings(const std::filesystem::path& dir);
// The window file's text with these settings; its other sections (the window's size) stay.
std::string feel_settings_text(const feel_settings& s, std::string_view old_text);
// Writes them into the window file beside this game's save, through the game's file writer.
void keep_feel_settings(game& g, const feel_settings& s);

// Puts the layer over this game.
void install_feel(game& g, const feel_settings& s = {});

}  // namespace tamsovar

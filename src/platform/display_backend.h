// What shows the game: a desktop window (or an offscreen picture for shots) or a browser page.
// Each build links the one it has (make_display_backend); a build without one plays headless
// only. The start-up (platform/launch.h) opens it, hands its services to the game and drives
// it from the loop.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/canvas.h"
#include "platform/input.h"

namespace tamsovar {

class game;
struct platform_services;

class display_backend {
 public:
  virtual ~display_backend() = default;

  // Where saves live when the command line names no folder; empty where the platform keeps
  // no private folder of its own.
  virtual std::filesystem::path private_folder() = 0;
  // Whether another copy of the game holds the save, where the backend keeps that lock itself
  // (a browser's tabs share one folder); nullopt: the save folder's own lock decides.
  virtual std::optional<bool> save_in_use() { return std::nullopt; }
  // Opens a window (visible) or an offscreen picture for shots. settings_dir: where the
  // window keeps its own small file, empty for none.
  virtual bool open(asset_store& assets, bool visible, const std::filesystem::path& settings_dir,
                    std::string& error) = 0;
  // What the open display offers the game besides the picture: links, the clipboard.
  virtual void offer(platform_services& services, bool visible) = 0;
  // The sound device, which takes the content's scores over to render them between frames;
  // null, with the reason, where there is none.
  virtual audio_service* open_audio(asset_store& assets, std::string& error) = 0;
  // The game the display serves from now on (before its first save).
  virtual void attach(game& g) { (void)g; }
  // Whether saves may be written by a thread of their own.
  virtual bool threaded_saves() const { return true; }
  // Before a tick's steps: the input since the last tick. False once the window closed.
  virtual bool poll(game& g, std::vector<input_event>& out) = 0;
  // Before each step, what the backend itself does to the world (the browser's benchmark page).
  virtual void before_step(game& g) { (void)g; }
  virtual void present(const canvas& c) = 0;
  // After a tick and its present: `steps` steps took `game_seconds` of simulation and
  // draw-list building.
  virtual void after_tick(game& g, int steps, double game_seconds) { (void)g, (void)steps, (void)game_seconds; }
  // The last presented frame as a PNG file.
  virtual bool save_png(const std::string& path, std::string& error) = 0;
  // Tells the player why the game cannot start, over whatever the desktop shows.
  virtual void show_error(const std::string& title, const std::string& text) = 0;
};

// This build's display; null in a build that has none.
std::unique_ptr<display_backend> make_display_backend();

}  // namespace tamsovar

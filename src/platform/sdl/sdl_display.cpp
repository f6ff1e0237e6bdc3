/*
 * Forwards the game's display calls to one SDL window and one mixer. open() creates the window
 * object that offering, polling, presenting and saving all go through, so it has to come first.
 * Sound rendering is queued on hold by open_audio() and let go by present().
 */
#include "platform/sdl/sdl_display.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/game.h"

namespace tamsovar {

std::filesystem::path sdl_display::private_folder() {
  // SDL allocates this string, so it is copied into the path and then given back with SDL_free; on
  // failure the caller gets an empty path.
  char* p = SDL_GetPrefPath("tamsovar", "tamsovar");
  if (!p) return {};
  std::filesystem::path dir(p);
  SDL_free(p);
  return dir;
}

bool sdl_display::open(asset_store& assets, bool visible, const std::filesystem::path& settings_dir,
                       std::string& error) {
  // SDL reads this variable when its video starts, so it is set before the window opens; the 1
  // overrides a value already in the environment.
  if (!visible) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  window_ = std::make_unique<sdl_platform>();
  sdl_platform::options so;
  so.visible = visible;
  so.settings_dir = settings_dir;
  return window_->open(assets, so, error);
}

void sdl_display::offer(platform_services& services, bool visible) {
  if (visible) services.links = &window_->links(), services.clipboard = &window_->clipboard();
}

audio_service* sdl_display::open_audio(asset_store& assets, std::string& error) {
  // On failure the scores stay in the assets, since they are moved out only once the mixer is
  // open.
  if (!audio_.open(error)) return nullptr;
  audio_.load_later(std::move(assets.scores));  // rendered between frames, the title's first
  audio_.hold_loading(true);                    // from the first frame shown on
  return &audio_;
}

bool sdl_display::poll(game& g, std::vector<input_event>& out) {
  (void)g;
  return window_->poll(out);
}

void sdl_display::present(const canvas& c) {
  window_->present(c);
  audio_.hold_loading(false);  // the sound's rendering waits for the first frame shown
}

bool sdl_display::save_png(const std::string& path, std::string& error) { return window_->save_png(path, error); }

void sdl_display::show_error(const std::string& title, const std::string& text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace tamsovar

// The display over SDL: the desktop window (or its offscreen driver, for shots with no
// display), SDL's private folder for the save, the mixer for sound and SDL's message box.
// The browser's display is this one with the page's hooks (platform/web).
#pragma once

#include <memory>

#include "platform/display_backend.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_platform.h"

namespace tamsovar {

class sdl_display : public display_backend {
 public:
  std::filesystem::path private_folder() override;
  bool open(asset_store& assets, bool visible, const std::filesystem::path& settings_dir,
            std::string& error) override;
  void offer(platform_services& services, bool visible) override;
  audio_service* open_audio(asset_store& assets, std::string& error) override;
  bool poll(game& g, std::vector<input_event>& out) override;
  void present(const canvas& c) override;
  bool save_png(const std::string& path, std::string& error) override;
  void show_error(const std::string& title, const std::string& text) override;

 private:
  std::unique_ptr<sdl_platform> window_;  // made by open(); the sound goes before it
  sdl_audio audio_;
};

}  // namespace tamsovar

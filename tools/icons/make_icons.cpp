// Writes the game's icon in the desktop's icon sizes: OUT/hicolor/NxN/apps/tamsovar.png for
// every N, drawn from the sprites in ASSETS. Run by the build; the install copies the result.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/asset_error.h"
#include "platform/assets.h"
#include "platform/icon.h"

// Renders one PNG for each icon size in the list, after checking that the sprites it draws from
// loaded without a fault. Exit code 2 means wrong arguments and 1 a load or write failure; the
// first failed write ends the loop, leaving the smaller sizes on disk.
int main(int argc, char** argv) {
  using namespace tamsovar;
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icons ASSETS OUT\n");
    return 2;
  }
  asset_store assets;
  std::vector<asset_error> faults;
  load_sprites(assets, argv[1], faults);
  for (const auto& f : faults) std::fprintf(stderr, "%s:%d: %s\n", f.file.c_str(), f.line, f.message.c_str());
  if (!faults.empty() || !assets.sprite("spr_player_idle")) return 1;
  for (int n : {16, 24, 32, 48, 64, 128, 256, 512}) {
    icon_image icon = game_icon(assets, n);
    const std::filesystem::path dir = std::filesystem::path(argv[2]) / "hicolor" /
                                      (std::to_string(n) + "x" + std::to_string(n)) / "apps";
    // Taking the error code keeps this call from throwing; a directory that could not be made
    // shows up as a failed save below.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The surface borrows the pixels in icon, so icon must outlive it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.argb.data(), n, n, 32, n * 4, SDL_PIXELFORMAT_ARGB8888);
    const std::string path = (dir / "tamsovar.png").string();
    if (!s || IMG_SavePNG(s, path.c_str()) != 0) {
      std::fprintf(stderr, "make_icons: cannot write %s: %s\n", path.c_str(), SDL_GetError());
      if (s) SDL_FreeSurface(s);
      return 1;
    }
    SDL_FreeSurface(s);
  }
  return 0;
}

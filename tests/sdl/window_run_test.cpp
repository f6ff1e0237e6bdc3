// The built game in a window, on SDL's dummy video and audio drivers.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "state/save_lock.h"

namespace {

namespace fs = std::filesystem;

struct scratch {
  fs::path path;
  scratch() {
    std::random_device rd;
    path = fs::temp_directory_path() / ("tamsovar-window-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path);
  }
  ~scratch() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// The whole program under the leak checker, the GL driver's blocks included: a headless shot
// draws through the offscreen driver, which the game keeps loaded to the end.
int run_game(const std::string& args) {
  const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 " +
                          std::string(TAMSOVAR_BINARY) + " " + args + " > /dev/null 2>&1";
  return std::system(cmd.c_str());
}

SDL_Surface* read_png(const fs::path& p) {
  SDL_Surface* s = IMG_Load(p.string().c_str());
  if (!s) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return argb;
}

// A window run that stops at --frames N shows frame N before it ends: its shot is that frame
// as a headless run draws it (give or take the renderers' rounding of blends), not an empty
// screen. Frame 1 is the title fading in.
TEST(window_run, the_frame_that_reaches_the_limit_is_shown) {
  scratch dir;
  const fs::path window_shot = dir.path / "window.png", headless_shot = dir.path / "headless.png";
  const std::string common = " --frames 1 --seed 1 --ads none --shot ";
  ASSERT_EQ(run_game(common + window_shot.string() + " --save-dir " + (dir.path / "w").string()), 0);
  ASSERT_EQ(run_game("--headless" + common + headless_shot.string() + " --save-dir " + (dir.path / "h").string()),
            0);
  SDL_Surface* w = read_png(window_shot);
  SDL_Surface* h = read_png(headless_shot);
  ASSERT_TRUE(w && h) << IMG_GetError();
  ASSERT_EQ(w->w, h->w);
  ASSERT_EQ(w->h, h->h);
  int far = 0;
  for (int y = 0; y < w->h; ++y) {
    const auto* a = static_cast<const Uint8*>(w->pixels) + y * w->pitch;
    const auto* b = static_cast<const Uint8*>(h->pixels) + y * h->pitch;
    for (int x = 0; x < w->w * 4; ++x) far += std::abs(a[x] - b[x]) > 8;
  }
  EXPECT_EQ(far, 0);
  SDL_FreeSurface(w);
  SDL_FreeSurface(h);
}

// A second window on a save folder another copy owns says so in its window and writes
// nothing there: no save, no backup, no window settings. It exits 2 once closed.
TEST(window_run, a_second_window_on_a_folder_in_use_says_so_and_writes_nothing) {
  scratch dir;
  const fs::path save = dir.path / "save", shot = dir.path / "in_use.png";
  tamsovar::save_folder_lock first;
  ASSERT_EQ(first.acquire(save), tamsovar::save_folder_lock::outcome::held);
  EXPECT_EQ(WEXITSTATUS(run_game("--frames 30 --seed 1 --ads none --shot " + shot.string() + " --save-dir " +
                                 save.string())),
            2);
  for (const auto& e : fs::directory_iterator(save))
    EXPECT_EQ(e.path().filename(), tamsovar::lock_file_name) << "written: " << e.path();
  SDL_Surface* s = read_png(shot);
  ASSERT_TRUE(s) << IMG_GetError();
  SDL_FreeSurface(s);
}

}  // namespace

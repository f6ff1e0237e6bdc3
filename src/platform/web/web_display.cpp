// The browser's display: SDL over the page's canvas, with the page's hooks around each tick,
// the page's own lock on the save and the browser's clipboard.
#include "platform/sdl/sdl_display.h"
#include "platform/web/web_page.h"

namespace tamsovar {
namespace {

class web_display final : public sdl_display {
 public:
  std::optional<bool> save_in_use() override { return web_save_in_use(); }
  void offer(platform_services& services, bool visible) override {
    sdl_display::offer(services, visible);
    services.clipboard = &web_clipboard();
  }
  void attach(game& g) override { web_page_attach(g); }
  // a page has no threads: its saves are written at once, into memory, and synced later
  bool threaded_saves() const override { return false; }
  bool poll(game& g, std::vector<input_event>& out) override {
    if (!sdl_display::poll(g, out)) return false;
    web_page_poll(g, out);
    return true;
  }
  void before_step(game& g) override { web_page_before_step(g); }
  // after the present: the page's first frame is one it shows
  void after_tick(game& g, int steps, double game_seconds) override {
    web_page_after_tick(g, steps, game_seconds);
  }
};

}  // namespace

std::unique_ptr<display_backend> make_display_backend() { return std::make_unique<web_display>(); }

}  // namespace tamsovar

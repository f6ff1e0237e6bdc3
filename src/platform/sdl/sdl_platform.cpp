#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#ifndef TAMSOVAR_NO_PNG
#include <SDL_image.h>
#endif

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/game.h"
#include "platform/icon.h"
#include "platform/screen_fit.h"
#include "platform/sdl/sdl_x11.h"

namespace tamsovar {

namespace {

class sdl_links : public link_opener {
 public:
  void open(std::string_view url) override {
    const std::string u(url);
    // only web links leave the game
    if (u.rfind("https://", 0) == 0 || u.rfind("http://", 0) == 0) SDL_OpenURL(u.c_str());
  }
};

// SDL's clipboard: the save code goes there, the text dialog pastes from it.
class sdl_clipboard : public clipboard_service {
 public:
  void set_text(std::string_view text) override { SDL_SetClipboardText(std::string(text).c_str()); }
  std::string text() const override {
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    SDL_free(t);
    return out;
  }
};

// The graphics driver (Mesa's, for one) keeps blocks that only its own static data points
// to. Quitting SDL's video unloads the driver, and a leak checker at exit then finds those
// blocks lost. Every library loaded so far stays mapped until the process ends instead, so
// the checker sees what the driver still holds, and a leak it finds is a real one.
void keep_libraries_loaded() {
#ifndef __EMSCRIPTEN__
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && *info->dlpi_name)
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &names);
  for (const std::string& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace

struct sdl_platform::impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* target = nullptr;  // the logical screen at the exact scale it is drawn at
  int target_w = 0, target_h = 0;
  screen_fit fit;  // how the last frame was shown
  std::vector<SDL_Texture*> pages;
  bool shown = false;  // the window shows the logical screen's picture, at this size
  int shown_w = 0, shown_h = 0;
  bool drawn = false;             // the logical screen holds a picture ...
  kept_picture picture;           // ... of these batches
  std::vector<screen_box> boxes;  // where the next picture differs from it
  std::vector<int> some_indices;  // the triangles of a batch that reach one box
  bool software = false;          // SDL's own software renderer, not a GPU's
  int white_page = 0;             // the white texel: the atlas page, and where on it
  float white_u = 0, white_v = 0;
  sdl_links links;
  sdl_clipboard clipboard;
  int draw_calls = 0;
  bool visible = true;
  bool away = false;  // the player's attention is elsewhere, as last reported to the game
  std::filesystem::path settings_dir;
  window_settings kept;  // the windowed size (kept while full screen) and the state

  ~impl() {
    keep_libraries_loaded();  // before the window goes, and the GL library with it
    if (window && visible && !settings_dir.empty()) {
      kept.fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                        SDL_WINDOW_FULLSCREEN_DESKTOP;
      write_window_settings(settings_dir, kept);
    }
    for (auto* t : pages) SDL_DestroyTexture(t);
    if (target) SDL_DestroyTexture(target);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  // The window's events: what was shown is lost, the windowed size to keep, and whether the
  // player has left the game (`away`).
  void on_window(const SDL_WindowEvent& w, bool& away) {
    // the window lost what it showed (uncovered, restored, resized): it is shown anew
    if (w.event != SDL_WINDOWEVENT_MOVED && w.event != SDL_WINDOWEVENT_FOCUS_LOST &&
        w.event != SDL_WINDOWEVENT_FOCUS_GAINED && w.event != SDL_WINDOWEVENT_ENTER &&
        w.event != SDL_WINDOWEVENT_LEAVE)
      shown = false;
    // the windowed size is what a later start comes back to
    if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED && !fullscreen() && !settling() &&
        !(SDL_GetWindowFlags(window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
      SDL_GetWindowSize(window, &kept.w, &kept.h);
    // Leaving the game: another window took the focus, the window went down to the task
    // bar, or (in a browser) the page was hidden. Each way back counts as a return.
    // Only where the window ends up counts: a window being mapped may lose and regain
    // the focus within one frame, and that is no departure.
    if (settling() && (w.event == SDL_WINDOWEVENT_FOCUS_LOST || w.event == SDL_WINDOWEVENT_FOCUS_GAINED)) {
      lost_while_settling = w.event == SDL_WINDOWEVENT_FOCUS_LOST;
      return;
    }
    switch (w.event) {
      case SDL_WINDOWEVENT_FOCUS_LOST:
      case SDL_WINDOWEVENT_HIDDEN:
      case SDL_WINDOWEVENT_MINIMIZED: away = true; break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED: away = false; break;
      default: break;
    }
  }

  // The mouse's left button and the fingers, at logical coordinates.
  void on_pointer(const SDL_Event& e, std::vector<input_event>& out) {
    input_event ev;
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // a touch arrives as a finger and again as a mouse: count it once, as the finger
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        if (e.button.button != SDL_BUTTON_LEFT) return;
        ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? input_event::type::down : input_event::type::up;
        to_logical(static_cast<float>(e.button.x), static_cast<float>(e.button.y), ev.x, ev.y);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return;
        ev.kind = input_event::type::move;
        to_logical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), ev.x, ev.y);
        break;
      default: {
        ev.kind = e.type == SDL_FINGERDOWN ? input_event::type::down
                  : e.type == SDL_FINGERUP ? input_event::type::up
                                           : input_event::type::move;
        int winw = 0, winh = 0;
        SDL_GetWindowSize(window, &winw, &winh);
        to_logical(e.tfinger.x * winw, e.tfinger.y * winh, ev.x, ev.y);
        break;
      }
    }
    out.push_back(ev);
  }

  // Keys: full screen is the window's own; Ctrl+V pastes as typed text; the rest go to the game.
  void on_key(const SDL_KeyboardEvent& key, std::vector<input_event>& out) {
    if (key.repeat) return;
    input_event ev;
    // full screen on and off: the window's business, the game never sees these keys
    const SDL_Keycode k = key.keysym.sym;
    const bool alt_enter = (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT);
    if (k == SDLK_F11 || alt_enter) {
      if (key.type == SDL_KEYDOWN) toggle_fullscreen();
      return;
    }
    if (key.type == SDL_KEYDOWN && k == SDLK_v && (key.keysym.mod & KMOD_CTRL)) {
      // a paste arrives as typed text, so a recorded session replays it as it was
      ev.kind = input_event::type::text_typed;
      ev.text = clipboard.text();
      for (char& ch : ev.text)
        if (ch == '\n' || ch == '\r' || ch == '\t') ch = ' ';
      if (!ev.text.empty()) out.push_back(ev);
      return;
    }
    if (key.type == SDL_KEYUP && k == SDLK_v && (key.keysym.mod & KMOD_CTRL)) return;
    ev.kind = key.type == SDL_KEYDOWN ? input_event::type::key_down : input_event::type::key_up;
    ev.key = key_name(k);
    out.push_back(ev);
  }

  static std::string key_name(SDL_Keycode k) {
    switch (k) {
      case SDLK_BACKSPACE: return "Backspace";
      case SDLK_RETURN:
      case SDLK_KP_ENTER: return "Return";
      case SDLK_ESCAPE: return "Escape";
      default: return SDL_GetKeyName(k);
    }
  }

  // One batch's triangles (all of them, or those listed) to the target.
  void draw(const draw_batch& b, const int* indices, size_t count) {
    SDL_RenderGeometry(renderer, pages[b.page], reinterpret_cast<const SDL_Vertex*>(b.vertices.data()),
                       static_cast<int>(b.vertices.size()), indices, static_cast<int>(count));
    ++draw_calls;
  }

  // The whole picture, drawn straight at the exact scale, so every art pixel covers whole
  // screen pixels.
  void draw_whole(const canvas& c, float scale) {
    SDL_Renderer* r = renderer;
    SDL_RenderSetScale(r, scale, scale);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const auto& b : c.batches())
      if (!b.vertices.empty() && b.page < static_cast<int>(pages.size()))
        draw(b, b.indices.data(), b.indices.size());
    SDL_RenderSetScale(r, 1, 1);
  }

  // Only the boxes that changed since the kept picture.
  void draw_boxes(const canvas& c, float scale) {
    SDL_Renderer* r = renderer;
    // Each box in turn: its pixels (a pixel more on every side, so no edge rounds away) are
    // cleared and drawn again by every triangle that reaches them, in the picture's order.
    // The clip keeps the rest as it was, so the result is the very picture a full draw gives.
    for (const screen_box& box : boxes) {
      SDL_Rect clip;
      clip.x = std::max(0, static_cast<int>(std::floor(box.l * scale)) - 1);
      clip.y = std::max(0, static_cast<int>(std::floor(box.t * scale)) - 1);
      clip.w = std::min(target_w, static_cast<int>(std::ceil(box.r * scale)) + 1) - clip.x;
      clip.h = std::min(target_h, static_cast<int>(std::ceil(box.b * scale)) + 1) - clip.y;
      if (clip.w <= 0 || clip.h <= 0) continue;
      // a triangle whose box ends short of the clip (by a pixel, for safety) draws nothing there
      const float l = (clip.x - 1) / scale, t = (clip.y - 1) / scale, rr = (clip.x + clip.w + 1) / scale,
                  bb = (clip.y + clip.h + 1) / scale;
      SDL_RenderSetScale(r, 1, 1);
      SDL_RenderSetClipRect(r, &clip);  // in the target's pixels
      SDL_RenderSetScale(r, scale, scale);
      // A clear ignores the clip, so the box is cleared by an opaque black quad of the white
      // texel, which leaves exactly the clear's colour, drawn the way the triangles after it are.
      if (white_page < static_cast<int>(pages.size())) {
        const float u = white_u, v = white_v;
        const SDL_Vertex black[4] = {{{l, t}, {0, 0, 0, 255}, {u, v}},
                                     {{rr, t}, {0, 0, 0, 255}, {u, v}},
                                     {{rr, bb}, {0, 0, 0, 255}, {u, v}},
                                     {{l, bb}, {0, 0, 0, 255}, {u, v}}};
        const int quad[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(r, pages[white_page], black, 4, quad, 6);
      }
      for (const auto& b : c.batches()) {
        if (b.vertices.empty() || b.page >= static_cast<int>(pages.size())) continue;
        auto& some = some_indices;
        some.clear();
        for (size_t k = 0; k + 2 < b.indices.size(); k += 3) {
          const vertex &v0 = b.vertices[b.indices[k]], &v1 = b.vertices[b.indices[k + 1]],
                       &v2 = b.vertices[b.indices[k + 2]];
          if (std::max({v0.x, v1.x, v2.x}) < l || std::min({v0.x, v1.x, v2.x}) > rr ||
              std::max({v0.y, v1.y, v2.y}) < t || std::min({v0.y, v1.y, v2.y}) > bb)
            continue;
          some.insert(some.end(), &b.indices[k], &b.indices[k] + 3);
        }
        if (!some.empty()) draw(b, some.data(), some.size());
      }
    }
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderSetScale(r, 1, 1);
  }

  // Window coordinates to the logical screen, through the letterbox.
  void to_logical(float wx, float wy, double& lx, double& ly) const {
    int ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer, &ww, &wh);
    int winw = 0, winh = 0;
    SDL_GetWindowSize(window, &winw, &winh);
    // mouse coordinates are in window points; the output may be in pixels (high DPI)
    const double px = winw > 0 ? wx * static_cast<double>(ww) / winw : wx;
    const double py = winh > 0 ? wy * static_cast<double>(wh) / winh : wy;
    lx = (px - fit.x) * room_width / fit.w;
    ly = (py - fit.y) * room_height / fit.h;
  }

  // The drawing target at this exact scale, made anew when the scale changes.
  bool ensure_target(double scale, bool smooth) {
    const int w = static_cast<int>(room_width * scale + 0.5), h = static_cast<int>(room_height * scale + 0.5);
    if (!target || w != target_w || h != target_h) {
      if (target) SDL_DestroyTexture(target);
      target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
      if (!target) return false;
      target_w = w, target_h = h;
      drawn = false;  // a new screen holds no picture yet
    }
    SDL_SetTextureScaleMode(target, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // Cleared opaque and only ever blended onto, the logical screen stays opaque: it is copied
    // to the window as it is, without reading what lies beneath (the same pixels, cheaper).
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    return true;
  }

  bool fullscreen() const {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  // Our own switch to or from full screen moves the window through sizes (and, under some
  // window managers, through a brief loss of focus) for a moment: for that long neither a
  // size nor the focus counts, and what the window then is decides.
  static constexpr Uint32 toggle_settle_ms = 750;
  Uint32 toggled_at = 0;
  bool lost_while_settling = false;  // the last focus news in that time was a loss
  bool settling() const { return toggled_at != 0 && SDL_GetTicks() - toggled_at < toggle_settle_ms; }
  void toggle_fullscreen() {
    if (!visible) return;
    const bool leaving = fullscreen();
    if (!leaving && !(SDL_GetWindowFlags(window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
      SDL_GetWindowSize(window, &kept.w, &kept.h);
    SDL_SetWindowFullscreen(window, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Without a window manager nobody gives the window its old size back.
    if (leaving && kept.w > 0 && kept.h > 0) SDL_SetWindowSize(window, kept.w, kept.h);
    toggled_at = SDL_GetTicks() | 1;
    lost_while_settling = false;
    shown = false;
    check_full_screen = !leaving;
  }
  // Without a window manager SDL marks the window full screen and reports the screen's size,
  // but the X window keeps its size and place: a picture laid out for the screen would then be
  // cut and shifted in it. Once the switch settled, a window that did not really grow goes back
  // to the window it was, which is what the player sees anyway.
  bool check_full_screen = false;
  void undo_unanswered_full_screen() {
    check_full_screen = false;
    if (!fullscreen()) return;
    int sw = 0, sh = 0, xw = 0, xh = 0;
    SDL_GetWindowSize(window, &sw, &sh);
    if (!x11_window_size(window, xw, xh) || (xw == sw && xh == sh)) return;
    SDL_Log("full screen: the window stayed %dx%d (no window manager answered); staying windowed", xw, xh);
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, kept.w > 0 ? kept.w : xw, kept.h > 0 ? kept.h : xh);
    shown = false;
  }

  // The first size: what was kept last time, shrunk to fit this screen, or about 85% of
  // the usable height.
  void first_size(int& w, int& h) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    first_window_size(usable.w, usable.h, w, h);
    if (kept.w > 0 && kept.h > 0) {
      w = kept.w, h = kept.h;
      if (usable.w > 0 && usable.h > 0) w = std::min(w, usable.w), h = std::min(h, usable.h);
    }
  }

  void set_icon(const asset_store& assets) {
    icon_image icon = game_icon(assets, 64);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.argb.data(), icon.size, icon.size, 32, icon.size * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
  }
};

sdl_platform::sdl_platform() : p_(std::make_unique<impl>()) {}
sdl_platform::~sdl_platform() = default;

bool sdl_platform::open(asset_store& assets, const options& opt, std::string& error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  p_->visible = opt.visible;
  int w = static_cast<int>(room_width), h = static_cast<int>(room_height);
  if (opt.visible) {
    p_->settings_dir = opt.settings_dir;
    if (!opt.settings_dir.empty()) p_->kept = read_window_settings(opt.settings_dir);
    p_->first_size(w, h);
  }
  Uint32 flags = opt.visible ? (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI) : SDL_WINDOW_HIDDEN;
#ifdef __EMSCRIPTEN__
  // The renderer is WebGL's: a window made without it would be made again by the renderer,
  // and each time the canvas's drawing buffer is thrown away and allocated anew.
  flags |= SDL_WINDOW_OPENGL;
#endif
  p_->window = SDL_CreateWindow("Tamsovar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!p_->window) {
    error = SDL_GetError();
    return false;
  }
  p_->kept.w = w, p_->kept.h = h;
  if (opt.visible) {
    SDL_SetWindowMinimumSize(p_->window, 120, 200);
    p_->set_icon(assets);
    if (p_->kept.fullscreen) {
      SDL_SetWindowFullscreen(p_->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
      p_->toggled_at = SDL_GetTicks() | 1;  // and it is checked like a switch of the player's
      p_->check_full_screen = true;
    }
  }
  p_->renderer = SDL_CreateRenderer(p_->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!p_->renderer) p_->renderer = SDL_CreateRenderer(p_->window, -1, SDL_RENDERER_SOFTWARE);
  if (!p_->renderer) {
    error = SDL_GetError();
    return false;
  }
  SDL_RendererInfo info;
  p_->software = SDL_GetRendererInfo(p_->renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (!p_->ensure_target(1, false)) {
    error = SDL_GetError();
    return false;
  }
  // The pages go up a band of rows at a time, composed from the sprites' frames and the baked
  // glyphs: no CPU copy of a whole page is ever held, and each texel is sent once. Under WebGL
  // each upload is a trip through the browser, so there a page goes up whole, at once; it is
  // still composed a band a call, as a browser optimises a function called often, not one
  // called once. compose_band writes every texel: the buffer is not cleared first.
  std::unique_ptr<pixel[]> band;
  size_t band_size = 0;
  constexpr int band_rows = 64;
  for (int p = 0; p < static_cast<int>(assets.pages.size()); ++p) {
    const atlas_page& pg = assets.pages[p];
#ifdef __EMSCRIPTEN__
    const int upload_rows = pg.h;
#else
    const int upload_rows = band_rows;
#endif
    SDL_Texture* t = SDL_CreateTexture(p_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pg.w, pg.h);
    if (!t) {
      error = SDL_GetError();
      return false;
    }
    p_->pages.push_back(t);
    if (const size_t n = static_cast<size_t>(pg.w) * upload_rows; n > band_size)
      band.reset(new pixel[n]), band_size = n;
    for (int y = 0; y < pg.h; y += upload_rows) {
      const int rows = std::min(upload_rows, pg.h - y);
      for (int b = 0; b < rows; b += band_rows)
        assets.compose_band(p, y + b, std::min(band_rows, rows - b), band.get() + static_cast<size_t>(b) * pg.w);
      const SDL_Rect r{0, y, pg.w, rows};
      SDL_UpdateTexture(t, &r, band.get(), pg.w * 4);
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  }
  if (assets.white.page < static_cast<int>(assets.pages.size())) {
    const atlas_page& pg = assets.pages[assets.white.page];
    p_->white_page = assets.white.page;
    p_->white_u = (assets.white.x + 1.0f) / pg.w, p_->white_v = (assets.white.y + 1.0f) / pg.h;
  }
  assets.release_pixels();
  return true;
}

bool sdl_platform::poll(std::vector<input_event>& out) {
  SDL_Event e;
  bool open = true;
  bool away = p_->away;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT: p_->on_window(e.window, away); break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET: p_->drawn = p_->shown = false; break;  // the kept picture is gone
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION:
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: p_->on_pointer(e, out); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: p_->on_key(e.key, out); break;
      case SDL_TEXTINPUT: {
        input_event ev;
        ev.kind = input_event::type::text_typed;
        ev.text = e.text.text;
        out.push_back(ev);
        break;
      }
      default: break;
    }
  }
  // Once a toggle has settled, the window's own state says whether the player is away.
  if (p_->toggled_at != 0 && !p_->settling()) {
    p_->toggled_at = 0;
    const Uint32 f = SDL_GetWindowFlags(p_->window);
    if (p_->lost_while_settling && !(f & SDL_WINDOW_INPUT_FOCUS)) away = true;
    p_->lost_while_settling = false;
    if (p_->check_full_screen) p_->undo_unanswered_full_screen();
  }
  if (away != p_->away) {
    p_->away = away;
    input_event ev;
    ev.kind = away ? input_event::type::focus_lost : input_event::type::focus_gained;
    out.push_back(ev);
  }
  return open;
}

bool sdl_platform::picture_changed(const canvas& c) const {
  return !p_->drawn || p_->picture.compare(c.batches(), p_->boxes) != kept_picture::change::none;
}

void sdl_platform::redraw_all() { p_->drawn = false; }

void sdl_platform::present(const canvas& c) {
  auto* r = p_->renderer;
  int ww = 0, wh = 0;
  SDL_GetRendererOutputSize(r, &ww, &wh);
  const screen_fit fit = fit_screen(ww, wh);
  if (!p_->ensure_target(fit.render_scale, fit.smooth)) return;
  p_->fit = fit;
  // The logical screen keeps the last picture: one that cannot have changed is not drawn
  // again, and one that changed in a few places is drawn again only there.
  auto change = p_->drawn ? p_->picture.compare(c.batches(), p_->boxes) : kept_picture::change::all;
  // SDL's software renderer does not draw a clipped triangle's pixels exactly as an unclipped
  // one's: there a changed picture is always drawn whole.
  if (change == kept_picture::change::some && p_->software) change = kept_picture::change::all;
  if (change == kept_picture::change::none) {
    // The window still shows it, unless it lost it or changed size since.
    if (!p_->shown || ww != p_->shown_w || wh != p_->shown_h) show_target();
    return;
  }
  p_->drawn = true;
  p_->picture.keep(c.batches());
  SDL_SetRenderTarget(r, p_->target);
  static_assert(sizeof(vertex) == sizeof(SDL_Vertex));
  static_assert(offsetof(vertex, r) == offsetof(SDL_Vertex, color));
  static_assert(offsetof(vertex, u) == offsetof(SDL_Vertex, tex_coord));
  const auto scale = static_cast<float>(fit.render_scale);
  p_->draw_calls = 0;
  if (change == kept_picture::change::all) p_->draw_whole(c, scale);
  else
    p_->draw_boxes(c, scale);
  show_target();
}

void sdl_platform::show_target() {
  auto* r = p_->renderer;
  SDL_SetRenderTarget(r, nullptr);
  SDL_SetRenderDrawColor(r, 10, 8, 16, 255);
  SDL_RenderClear(r);
  // one to one at an exact scale; filtered down from the next one up otherwise
  const SDL_Rect dst{p_->fit.x, p_->fit.y, p_->fit.w, p_->fit.h};
  SDL_RenderCopy(r, p_->target, nullptr, &dst);
  SDL_RenderPresent(r);
  p_->shown = true;
  SDL_GetRendererOutputSize(r, &p_->shown_w, &p_->shown_h);
}

bool sdl_platform::read_pixels(int& w, int& h, std::vector<uint32_t>& argb) {
  auto* r = p_->renderer;
  SDL_SetRenderTarget(r, p_->target);
  w = p_->target_w, h = p_->target_h;
  argb.resize(static_cast<size_t>(w) * h);
  const bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4) == 0;
  SDL_SetRenderTarget(r, nullptr);
  return ok;
}

bool sdl_platform::save_png(const std::string& path, std::string& error) {
#ifdef TAMSOVAR_NO_PNG
  (void)path;
  error = "this build writes no PNG shots";
  return false;
#else
  auto* r = p_->renderer;
  SDL_SetRenderTarget(r, p_->target);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p_->target_w, p_->target_h, 32, SDL_PIXELFORMAT_ARGB8888);
  bool ok = s && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
            IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) error = SDL_GetError();
  if (s) SDL_FreeSurface(s);
  SDL_SetRenderTarget(r, nullptr);
  return ok;
#endif
}

int sdl_platform::last_draw_calls() const { return p_->draw_calls; }
link_opener& sdl_platform::links() { return p_->links; }

clipboard_service& sdl_platform::clipboard() { return p_->clipboard; }

}  // namespace tamsovar

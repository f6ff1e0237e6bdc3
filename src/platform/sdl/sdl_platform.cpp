#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#ifndef TAMSOVAR_NO_PNG
#include <SDL_image.h>
#endif
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "platform/game.h"

namespace tamsovar {

namespace {

const char* const font_paths[] = {
    "/usr/share/fonts/opentype/terminus/terminus-normal.otb",
    "/usr/share/fonts/opentype/terminus/terminus-bold.otb",
};

class sdl_links : public link_opener {
 public:
  void open(std::string_view url) override {
    const std::string u(url);
    // only web links leave the game
    if (u.rfind("https://", 0) == 0 || u.rfind("http://", 0) == 0) SDL_OpenURL(u.c_str());
  }
};

// Opens the Terminus strike whose line height is `size` (bitmap faces are chosen by index).
TTF_Font* open_strike(const char* path, int size) {
  TTF_Font* best = nullptr;
  int best_diff = 1 << 30;
  for (int i = 0; i < 16; ++i) {
    TTF_Font* f = TTF_OpenFont(path, i);
    if (!f) break;
    const int diff = std::abs(TTF_FontHeight(f) - size);
    if (diff < best_diff) {
      if (best) TTF_CloseFont(best);
      best = f;
      best_diff = diff;
    } else {
      TTF_CloseFont(f);
    }
    if (diff == 0) break;
  }
  return best;
}

// Writes every glyph of every face into its atlas cell.
void rasterise_glyphs(const asset_store& assets, std::vector<atlas_page>& pages) {
  for (int f = 0; f < static_cast<int>(font_id::count); ++f) {
    const auto& face = font_info(static_cast<font_id>(f));
    const char* path = font_paths[face.bold ? 1 : 0];
    TTF_Font* font = open_strike(path, face.size);
    if (!font) {
      SDL_Log("tamsovar: no font at %s: text will not show", path);
      continue;
    }
    const auto& block = assets.glyphs[f];
    auto& pg = pages[block.first.page];
    for (uint32_t cp = 32; cp < 256; ++cp) {
      const int g = glyph_index(cp);
      if (g < 0 || cp == ' ') continue;
      SDL_Surface* s = TTF_RenderGlyph32_Solid(font, cp, SDL_Color{255, 255, 255, 255});
      if (!s) continue;
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(s);
      if (!rgba) continue;
      const int cx = block.first.x + (g % block.columns) * (face.cell_w + 1);
      const int cy = block.first.y + (g / block.columns) * (face.cell_h + 1);
      const int w = std::min(rgba->w, face.cell_w), h = std::min(rgba->h, face.cell_h);
      for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < w; ++x)
          if (row[x] >> 24) pg.pixels[(cy + y) * pg.w + cx + x] = 0xffffffff;
      }
      SDL_FreeSurface(rgba);
    }
    TTF_CloseFont(font);
  }
}

}  // namespace

struct sdl_platform::impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* target = nullptr;  // the 480 x 800 logical screen
  std::vector<SDL_Texture*> pages;
  sdl_links links;
  int draw_calls = 0;
  bool visible = true;

  ~impl() {
    for (auto* t : pages) SDL_DestroyTexture(t);
    if (target) SDL_DestroyTexture(target);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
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
    const double scale = std::min(ww / room_width, wh / room_height);
    const double ox = (ww - room_width * scale) / 2, oy = (wh - room_height * scale) / 2;
    lx = (px - ox) / scale;
    ly = (py - oy) / scale;
  }
};

sdl_platform::sdl_platform() : p_(std::make_unique<impl>()) {}
sdl_platform::~sdl_platform() = default;

bool sdl_platform::open(const asset_store& assets, const options& opt, std::string& error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  if (TTF_Init() != 0) {
    error = TTF_GetError();
    return false;
  }
  p_->visible = opt.visible;
  const Uint32 flags = opt.visible ? (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI) : SDL_WINDOW_HIDDEN;
  p_->window = SDL_CreateWindow("Tamsovar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt.window_w,
                                opt.window_h, flags);
  if (!p_->window) {
    error = SDL_GetError();
    return false;
  }
  p_->renderer = SDL_CreateRenderer(p_->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!p_->renderer) p_->renderer = SDL_CreateRenderer(p_->window, -1, SDL_RENDERER_SOFTWARE);
  if (!p_->renderer) {
    error = SDL_GetError();
    return false;
  }
  p_->target = SDL_CreateTexture(p_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 static_cast<int>(room_width), static_cast<int>(room_height));
  std::vector<atlas_page> pages = assets.pages;
  rasterise_glyphs(assets, pages);
  for (auto& pg : pages) {
    SDL_Texture* t = SDL_CreateTexture(p_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pg.w, pg.h);
    if (!t) {
      error = SDL_GetError();
      return false;
    }
    SDL_UpdateTexture(t, nullptr, pg.pixels.data(), pg.w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    p_->pages.push_back(t);
  }
  return true;
}

bool sdl_platform::poll(std::vector<input_event>& out) {
  SDL_Event e;
  bool open = true;
  auto key_name = [](SDL_Keycode k) {
    switch (k) {
      case SDLK_BACKSPACE: return std::string("Backspace");
      case SDLK_RETURN: case SDLK_KP_ENTER: return std::string("Return");
      case SDLK_ESCAPE: return std::string("Escape");
      default: break;
    }
    std::string n = SDL_GetKeyName(k);
    return n;
  };
  while (SDL_PollEvent(&e)) {
    input_event ev;
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // a touch arrives as a finger and again as a mouse: count it once, as the finger
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        if (e.button.button != SDL_BUTTON_LEFT) break;
        ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? input_event::type::down : input_event::type::up;
        p_->to_logical(static_cast<float>(e.button.x), static_cast<float>(e.button.y), ev.x, ev.y);
        out.push_back(ev);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
        ev.kind = input_event::type::move;
        p_->to_logical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), ev.x, ev.y);
        out.push_back(ev);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        ev.kind = e.type == SDL_FINGERDOWN ? input_event::type::down
                  : e.type == SDL_FINGERUP ? input_event::type::up
                                           : input_event::type::move;
        int winw = 0, winh = 0;
        SDL_GetWindowSize(p_->window, &winw, &winh);
        p_->to_logical(e.tfinger.x * winw, e.tfinger.y * winh, ev.x, ev.y);
        out.push_back(ev);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (e.key.repeat) break;
        ev.kind = e.type == SDL_KEYDOWN ? input_event::type::key_down : input_event::type::key_up;
        ev.key = key_name(e.key.keysym.sym);
        out.push_back(ev);
        break;
      case SDL_TEXTINPUT:
        ev.kind = input_event::type::text_typed;
        ev.text = e.text.text;
        out.push_back(ev);
        break;
      default: break;
    }
  }
  return open;
}

void sdl_platform::present(const canvas& c) {
  auto* r = p_->renderer;
  SDL_SetRenderTarget(r, p_->target);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  static_assert(sizeof(vertex) == sizeof(SDL_Vertex));
  static_assert(offsetof(vertex, r) == offsetof(SDL_Vertex, color));
  static_assert(offsetof(vertex, u) == offsetof(SDL_Vertex, tex_coord));
  p_->draw_calls = 0;
  for (const auto& b : c.batches()) {
    if (b.vertices.empty() || b.page >= static_cast<int>(p_->pages.size())) continue;
    SDL_RenderGeometry(r, p_->pages[b.page], reinterpret_cast<const SDL_Vertex*>(b.vertices.data()),
                       static_cast<int>(b.vertices.size()), b.indices.data(), static_cast<int>(b.indices.size()));
    ++p_->draw_calls;
  }
  SDL_SetRenderTarget(r, nullptr);
  SDL_SetRenderDrawColor(r, 10, 8, 16, 255);
  SDL_RenderClear(r);
  int ww = 0, wh = 0;
  SDL_GetRendererOutputSize(r, &ww, &wh);
  const double scale = std::min(ww / room_width, wh / room_height);
  SDL_Rect dst{static_cast<int>((ww - room_width * scale) / 2), static_cast<int>((wh - room_height * scale) / 2),
               static_cast<int>(room_width * scale), static_cast<int>(room_height * scale)};
  SDL_RenderCopy(r, p_->target, nullptr, &dst);
  SDL_RenderPresent(r);
}

bool sdl_platform::save_png(const std::string& path, std::string& error) {
#ifdef TAMSOVAR_NO_PNG
  (void)path;
  error = "this build writes no PNG shots";
  return false;
#else
  auto* r = p_->renderer;
  SDL_SetRenderTarget(r, p_->target);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(room_width), static_cast<int>(room_height), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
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

}  // namespace tamsovar

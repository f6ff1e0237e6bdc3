/* The bare page the browser benchmark compares the game against: SDL2 from the same
   emscripten and the same libraries (scripts/web-deps) opening a window and a renderer and
   drawing one frame, and nothing else. Its first presented frame is what the game's first
   frame is measured against (web/bench.mjs). */
#include <SDL.h>
#include <emscripten.h>

static SDL_Renderer* renderer;
static int frames;

static void frame(void) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  SDL_SetRenderDrawColor(renderer, 22, 18, 42, 255);
  SDL_RenderClear(renderer);
  SDL_SetRenderDrawColor(renderer, 230, 171, 42, 255);
  const SDL_Rect r = {40 + frames % 200, 300, 160, 160};
  SDL_RenderFillRect(renderer, &r);
  SDL_RenderPresent(renderer);
  if (frames++ == 0) EM_ASM({ window.bareFirstFrame = performance.now(); });
}

int main(void) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 800,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);  /* as the game opens its own */
  renderer = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : NULL;
  if (!renderer) return 1;
  emscripten_set_main_loop(frame, 0, 1);
  return 0;
}

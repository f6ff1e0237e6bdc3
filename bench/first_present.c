/* Loaded with LD_PRELOAD into a program under measurement: prints the monotonic clock to
   standard error once its first SDL_RenderPresent has returned, so a start can be timed to the
   first frame shown rather than to the end of the process (which also saves and shuts down).
   bench/window_figures.py builds and uses it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>

typedef struct SDL_Renderer SDL_Renderer;

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*real)(SDL_Renderer*);
  static int shown;
  if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  if (real) real(renderer);
  if (!shown) {
    struct timespec t;
    shown = 1;
    clock_gettime(CLOCK_MONOTONIC, &t);
    fprintf(stderr, "first_present %.6f\n", (double)t.tv_sec + (double)t.tv_nsec / 1e9);
  }
}

/* The yardstick of bench/window-ratios.sh: the least an SDL2 game window does. It opens a
   window and a renderer, clears and presents at the display rate for the given seconds (0: one
   frame), and quits. With NW_FIRST_FRAME=FILE it writes the wall clock time its first frame was
   shown at, in nanoseconds since 1970, as the game does. */
#include <SDL2/SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static void NoteFirstFrame(void) {
  const char* path = getenv("NW_FIRST_FRAME");
  FILE* f = path && *path ? fopen(path, "w") : NULL;
  struct timespec now;
  if (!f) return;
  clock_gettime(CLOCK_REALTIME, &now);
  fprintf(f, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
  fclose(f);
}

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? atof(argv[1]) : 0;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 414,
                                   896, SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* r =
      w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : NULL;
  if (!r) r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : NULL;
  if (!r) return 1;
  const Uint32 end = SDL_GetTicks() + (Uint32)(seconds * 1000);
  int shown = 0;
  do {
    const Uint32 start = SDL_GetTicks();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 40, 30, 20, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    if (!shown++) NoteFirstFrame();
    const Uint32 spent = SDL_GetTicks() - start;
    if (spent < 16) SDL_Delay(16 - spent);
  } while (SDL_GetTicks() < end);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}

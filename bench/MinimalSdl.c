/* The yardstick of bench/window-ratios.sh: the least an SDL2 game window does. It opens a
   window and a renderer, clears and presents at the display rate for the given seconds (0: one
   frame) or until it is asked to quit, and prints its frames, the longest one and how many took
   over 50 ms (what the machine's load alone does to a frame). With NW_FIRST_FRAME=FILE it
   writes the wall clock time its first frame was shown at, in nanoseconds since 1970, as the
   game does. */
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
  const double ticksPerMs = (double)SDL_GetPerformanceFrequency() / 1000.0;
  Uint64 last = SDL_GetPerformanceCounter();
  long frames = 0, over = 0;
  double longest = 0;
  do {
    const Uint32 start = SDL_GetTicks();
    const Uint64 now = SDL_GetPerformanceCounter();
    const double ms = (double)(now - last) / ticksPerMs;
    last = now;
    if (++frames > 3) {
      if (ms > longest) longest = ms;
      if (ms > 50) ++over;
    }
    SDL_Event e;
    int quit = 0;
    while (SDL_PollEvent(&e)) quit = quit || e.type == SDL_QUIT;
    if (quit) break;
    SDL_SetRenderDrawColor(r, 40, 30, 20, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    if (!shown++) NoteFirstFrame();
    const Uint32 spent = SDL_GetTicks() - start;
    if (spent < 16) SDL_Delay(16 - spent);
  } while (SDL_GetTicks() < end);
  printf("frames %ld longest_ms %.1f over_50 %ld\n", frames, longest, over);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}

// The yardstick of the cold-start benchmark: a bare SDL program that opens the game's window with
// the same settings, presents one frame and exits. Once the frame is presented it writes
// "first_frame" to the file named by its argument, as the game's trace does.
#include <SDL.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bare_window MARKER_FILE\n");
    return 2;
  }
  // The game's own hints for a software renderer, so both draw the same way.
  const char* renderer = SDL_getenv("SDL_RENDER_DRIVER");
  if (renderer != nullptr && SDL_strcasecmp(renderer, "software") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("Ombrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) return 1;
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (r == nullptr) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (r == nullptr) return 1;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
  }
  SDL_SetRenderDrawColor(r, 27, 23, 38, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  if (std::FILE* f = std::fopen(argv[1], "w")) {
    std::fputs("{\"event\":\"first_frame\"}\n", f);
    std::fclose(f);
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

// SPDX-License-Identifier: MIT
// The least SDL program a window figure is held against: the same window hints, a window of
// the same size and title, one picture (a plain area in the colour of the first screen's
// background), then nothing but SDL_WaitEvent until the window is closed. Its start-up to the
// first picture, its wake-ups and its CPU while waiting are the floor for the game's own.
//   sdl_window_floor [TITLE]
#include <SDL.h>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
  const char* title = argc > 1 ? argv[1] : "FLOOR";
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "sdl_window_floor: %s\n", SDL_GetError());
    return 1;
  }
  // The game's opening size: the largest whole multiple of 640 x 480 that fits.
  int multiple = 1;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    multiple = std::max(1, std::min(usable.w / 640, usable.h / 480));
  }
  SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * multiple,
                                        480 * multiple, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) {
    std::fprintf(stderr, "sdl_window_floor: %s\n", SDL_GetError());
    return 1;
  }
  const auto show = [window] {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 170));
    SDL_UpdateWindowSurface(window);
  };
  show();
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0) {
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) show();
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

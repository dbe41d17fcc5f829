// SPDX-License-Identifier: MIT
// Preloaded into a window program (LD_PRELOAD) to time its start-up step by step: each line
// it writes is "@@ STEP MS", the milliseconds since the launcher's clock reading in
// SW_PROBE_T0 (CLOCK_MONOTONIC nanoseconds, taken just before the launch). The steps: the
// libraries loaded (this library's constructor), main, and the entry to and return from the
// SDL calls of the way to the first picture. The program ends (status 0) once its first
// picture has been handed to the window system, so the probe times start-up alone.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static long long t0_ns;
static int out_fd = -1;  // the standard error as it was at the start (programs may silence it)

static long long now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void mark(const char* step) {
  if (out_fd < 0) {
    const char* t0 = getenv("SW_PROBE_T0");
    t0_ns = t0 != NULL ? atoll(t0) : now_ns();
    out_fd = dup(2);
  }
  dprintf(out_fd, "@@ %s %.3f\n", step, (double)(now_ns() - t0_ns) / 1e6);
}

__attribute__((constructor)) static void loaded(void) { mark("loaded"); }

typedef int (*MainFunction)(int, char**, char**);
static MainFunction real_main;
static int timed_main(int argc, char** argv, char** env) {
  mark("main");
  return real_main(argc, argv, env);
}

int __libc_start_main(MainFunction main_function, int argc, char** argv, void (*init)(void), void (*fini)(void),
                      void (*rtld_fini)(void), void* stack_end) {
  typedef int (*Start)(MainFunction, int, char**, void (*)(void), void (*)(void), void (*)(void), void*);
  Start real = (Start)dlsym(RTLD_NEXT, "__libc_start_main");
  real_main = main_function;
  return real(timed_main, argc, argv, init, fini, rtld_fini, stack_end);
}

#define TIMED(ret, name, params, args)                  \
  ret name params {                                     \
    static ret(*real) params;                           \
    if (real == NULL) real = (ret(*) params)dlsym(RTLD_NEXT, #name); \
    mark(#name ">");                                    \
    ret value = real args;                              \
    mark(#name "<");                                    \
    return value;                                       \
  }

TIMED(int, SDL_Init, (unsigned flags), (flags))
TIMED(void*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, unsigned flags),
      (title, x, y, w, h, flags))
TIMED(void*, SDL_GetWindowSurface, (void* window), (window))

static void first_picture_shown(void) {
  mark("first picture");
  _exit(0);
}

int SDL_UpdateWindowSurface(void* window) {
  static int (*real)(void*);
  if (real == NULL) real = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  mark("SDL_UpdateWindowSurface>");
  real(window);
  first_picture_shown();
  return 0;
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
  static int (*real)(void*, const void*, int);
  if (real == NULL) real = (int (*)(void*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  mark("SDL_UpdateWindowSurface>");
  real(window, rects, count);
  first_picture_shown();
  return 0;
}

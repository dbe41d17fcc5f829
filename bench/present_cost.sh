#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures the window's present path: the time one frame takes from the console model to
# the window, at the window's opening size on a small, a middling and a large virtual screen:
# a step of a spin (the wheel recoloured by the next palette set and a new hub text), a
# palette set on a screen striped in all 16 attributes (5 rows in 16 change colour, across
# the whole screen), the whole text screen rewritten in new colours, and one typed letter.
# Each line also splits the median into the drawing (the picture brought up to date and
# scaled into the window's pixels) and the X copy (the window system taking those pixels),
# and gives its ratio to the floor measured in the same run at the same size: a full frame
# looked up straight into the window and sent whole. The budgets: at 1280 x 960 a spin step
# 0.45 ms and a whole text screen 1 ms, and at every size neither above the floor.
#   bash bench/present_cost.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$(cd "${1:-$here/build}" && pwd)"
command -v xvfb-run >/dev/null || { echo "needs xvfb-run"; exit 77; }
[ -f "$BUILD_DIR/libswsdl.a" ] || { echo "needs the window back end built in $BUILD_DIR"; exit 77; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/present_cost.cpp" <<'CPP'
// Times the presents of whole-screen changes through the window back end, at several window
// sizes, each beside the floor: a full frame of the same window looked up from the 16
// colours and enlarged by plain repetition straight into the window's pixels, then sent.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/display.h"
#include "console/sdl/picture.h"
#include "console/sdl/sdl_backend.h"
#include "edition/edition.h"
#include "game/wheel.h"

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

constexpr int kFrames = 120;
constexpr int kWarmFrames = 10;

struct Figure {
  double total_ms, work_ms, copy_ms, worst_ms;
};

// Each frame changes what `change` changes; the wait lets the back end present it.
template <class Change>
Figure measure(sw::SdlBackend& backend, Change change) {
  std::vector<double> times, works, copies;
  for (int frame = 0; frame < kFrames; ++frame) {
    change(frame);
    backend.wait(0.02, false);
    if (frame < kWarmFrames) continue;
    const double total_ms = backend.lastPresentSeconds() * 1000;
    const double copy_ms = backend.lastCopySeconds() * 1000;
    times.push_back(total_ms);
    works.push_back(total_ms - copy_ms);
    copies.push_back(copy_ms);
  }
  return {median(times), median(works), median(copies), *std::max_element(times.begin(), times.end())};
}

// The floor: every pixel of the window's 4:3 area from the attribute picture through the
// colour table, each source pixel repeated to fill the area (nearest source pixel), sent whole.
double directFloor(SDL_Window* window, const sw::Display& display) {
  const sw::Page& page = display.shown();
  const std::array<std::uint32_t, 16> colours = sw::shownColours(display);
  std::vector<double> times;
  std::vector<int> source_col;
  for (int frame = 0; frame < kFrames; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    const sw::Area area = sw::letterbox(surface->w, surface->h);
    if (static_cast<int>(source_col.size()) != area.w) {
      source_col.resize(static_cast<std::size_t>(area.w));
      for (int x = 0; x < area.w; ++x) source_col[static_cast<std::size_t>(x)] = x * page.widthPx / area.w;
    }
    std::vector<std::uint32_t> line(static_cast<std::size_t>(area.w));
    int made_for = -1;
    for (int y = 0; y < area.h; ++y) {
      const int sy = y * page.heightPx / area.h;
      if (sy != made_for) {
        const std::uint8_t* in = page.pixels.data() + static_cast<std::ptrdiff_t>(sy) * page.widthPx;
        for (int x = 0; x < area.w; ++x) line[static_cast<std::size_t>(x)] = colours[in[source_col[static_cast<std::size_t>(x)]] & 15U];
        made_for = sy;
      }
      auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                   static_cast<std::ptrdiff_t>(area.y + y) * surface->pitch) + area.x;
      std::copy(line.begin(), line.end(), out);
    }
    SDL_UpdateWindowSurface(window);
    if (frame >= kWarmFrames) times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return median(times);
}

void report(const char* what, const Figure& f, double floor_ms) {
  std::printf("  %-34s median %.3f ms (drawing %.3f, X copy %.3f), worst %.3f; %.2fx the floor\n", what, f.total_ms,
              f.work_ms, f.copy_ms, f.worst_ms, f.total_ms / floor_ms);
}

}  // namespace

int main(int argc, char** argv) {
  sw::SdlBackend backend("SPINWORD");
  SDL_Window* window = SDL_GetWindowFromID(1);
  const sw::Edition& edition = sw::spinwordEdition();
  sw::Display display(edition.screen, backend);
  sw::Wheel wheel(display, edition);
  for (int i = 1; i + 1 < argc; i += 2) {
    const int w = std::atoi(argv[i]);
    const int h = std::atoi(argv[i + 1]);
    SDL_SetWindowSize(window, w, h);
    display.graphicsMode();
    wheel.draw();
    backend.wait(0.3, false);  // the new size taken and presented whole
    int got_w = 0, got_h = 0;
    SDL_GetWindowSize(window, &got_w, &got_h);
    std::printf("window %d x %d:\n", got_w, got_h);
    const double floor_ms = directFloor(window, display);
    std::printf("  %-34s median %.3f ms\n", "floor: full-frame direct lookup", floor_ms);
    report("640 x 480 wheel, a step of a spin", measure(backend, [&](int frame) {
             display.setPaletteSet(frame % 5 + 1);
             display.locate(edition.hubAt.row, edition.hubAt.col);
             display.print(wheel.hubText(sw::Wheel::slotValue(1, frame % sw::kWheelSlots + 1)), false);
           }), floor_ms);
    for (int y = 0; y < 480; ++y) display.line(0, y, 639, y, y % 16);
    report("640 x 480 stripes, palette change", measure(backend, [&](int frame) { display.setPaletteSet(frame % 5 + 1); }),
           floor_ms);
    display.textMode();
    report("640 x 400 text, whole screen", measure(backend, [&](int frame) {
             display.setColor(frame % 15 + 1, frame % 8);
             display.clear();
             for (int row = 1; row <= 24; ++row) {
               display.locate(row, 1);
               display.print("The quick brown fox jumps over the lazy dog 0123456789", false);
             }
           }), floor_ms);
    report("640 x 400 text, one letter typed", measure(backend, [&](int frame) {
             display.locate(25, 1 + frame % 60);
             display.print("X", false);
           }), floor_ms);
  }
  return 0;
}
CPP
c++ -std=c++20 -O2 -I"$here/src" $(pkg-config --cflags sdl2) "$work/present_cost.cpp" "$BUILD_DIR/libswsdl.a" "$BUILD_DIR/libswgame.a" "$BUILD_DIR/libsweditor.a" \
  "$BUILD_DIR/libswedition.a" "$BUILD_DIR/libswfiles.a" "$BUILD_DIR/libswconsole.a" \
  $(pkg-config --libs sdl2) -lpng -lpthread -o "$work/present_cost"
# One virtual screen large enough for every size; the window is set to each in turn.
(cd "$work" && SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 3840x2160x24" ./present_cost \
  640 480  1280 960  1600 1200  1920 1440  2560 1920  2880 2160  3840 2160)

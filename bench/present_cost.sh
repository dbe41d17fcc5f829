#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures the window's present path: the time one frame takes from the console model to
# the window, at the window's opening size on a small, a middling and a large virtual screen:
# a step of a spin (the wheel recoloured by the next palette set and a new hub text), a
# palette set on a screen striped in all 16 attributes (5 rows in 16 change colour, across
# the whole screen), the whole text screen rewritten in new colours, and one typed letter.
# Each line also splits the median into the drawing (the picture brought up to date and
# scaled into the window's pixels) and the X copy (the window system taking those pixels),
# and gives its ratio to the floor measured at the same size, a frame of it after each of
# the game's: a full frame looked up straight into the window and sent whole. Every frame,
# the game's and the floor's, comes after the same 20 ms pause, as a game's frames do (a
# tight loop of frames keeps the caches and the processor's clock warm, which a game's
# frames never find). The budgets: at 1280 x 960 a spin step 0.45 ms and a whole text
# screen 1 ms, and at every size neither above the floor.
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
#include "console/picture/picture.h"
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
constexpr double kPauseSeconds = 0.02;  // between frames, as a game's frames come

struct Figure {
  double total_ms, work_ms, copy_ms, worst_ms;
};

Figure figureOf(const std::vector<double>& totals, const std::vector<double>& copies) {
  std::vector<double> works(totals.size());
  for (std::size_t i = 0; i < totals.size(); ++i) works[i] = totals[i] - copies[i];
  return {median(totals), median(works), median(copies), *std::max_element(totals.begin(), totals.end())};
}

// The floor: every pixel of the window's 4:3 area from an attribute picture (the wheel's
// 640 x 480 page) through the colour table, each source pixel repeated to fill the area
// (nearest source pixel), sent whole.
class Floor {
 public:
  explicit Floor(const sw::Display& display) : page_(display.shown()), colours_(sw::shownColours(display)) {}

  // One frame; its seconds, and those of the X copy in `copy`.
  double frame(SDL_Window* window, double& copy) {
    const auto start = std::chrono::steady_clock::now();
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    const sw::Area area = sw::letterbox(surface->w, surface->h);
    if (static_cast<int>(source_col_.size()) != area.w) {
      source_col_.resize(static_cast<std::size_t>(area.w));
      for (int x = 0; x < area.w; ++x) source_col_[static_cast<std::size_t>(x)] = x * page_.widthPx / area.w;
    }
    line_.resize(static_cast<std::size_t>(area.w));
    int made_for = -1;
    for (int y = 0; y < area.h; ++y) {
      const int sy = y * page_.heightPx / area.h;
      if (sy != made_for) {
        const std::uint8_t* in = page_.pixels.data() + static_cast<std::ptrdiff_t>(sy) * page_.widthPx;
        for (int x = 0; x < area.w; ++x) line_[static_cast<std::size_t>(x)] = colours_[in[source_col_[static_cast<std::size_t>(x)]] & 15U];
        made_for = sy;
      }
      auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                   static_cast<std::ptrdiff_t>(area.y + y) * surface->pitch) + area.x;
      std::copy(line_.begin(), line_.end(), out);
    }
    const auto copy_start = std::chrono::steady_clock::now();
    SDL_UpdateWindowSurface(window);
    const auto end = std::chrono::steady_clock::now();
    copy = std::chrono::duration<double>(end - copy_start).count();
    return std::chrono::duration<double>(end - start).count();
  }

 private:
  sw::Page page_;
  sw::Colours colours_;
  std::vector<int> source_col_;
  std::vector<std::uint32_t> line_;
};

struct Pair {
  Figure game, floor;
};

// Each frame changes what `change` changes and lets the back end present it; a frame of the
// floor follows it, each after the same pause, so both meet the same machine.
template <class Change>
Pair measure(sw::SdlBackend& backend, SDL_Window* window, Floor& floor, Change change) {
  std::vector<double> times, copies, floor_times, floor_copies;
  for (int frame = 0; frame < kFrames; ++frame) {
    change(frame);
    backend.wait(kPauseSeconds, false);
    double floor_copy = 0;
    const double floor_seconds = floor.frame(window, floor_copy);
    SDL_Delay(static_cast<Uint32>(kPauseSeconds * 1000));
    if (frame < kWarmFrames) continue;
    times.push_back(backend.lastPresentSeconds() * 1000);
    copies.push_back(backend.lastCopySeconds() * 1000);
    floor_times.push_back(floor_seconds * 1000);
    floor_copies.push_back(floor_copy * 1000);
  }
  return {figureOf(times, copies), figureOf(floor_times, floor_copies)};
}

void report(const char* what, const Pair& p) {
  std::printf("  %-34s median %.3f ms (drawing %.3f, X copy %.3f), worst %.3f; floor %.3f ms (drawing %.3f, X copy %.3f); %.2fx the floor\n",
              what, p.game.total_ms, p.game.work_ms, p.game.copy_ms, p.game.worst_ms, p.floor.total_ms, p.floor.work_ms,
              p.floor.copy_ms, p.game.total_ms / p.floor.total_ms);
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
    Floor floor(display);
    report("640 x 480 wheel, a step of a spin", measure(backend, window, floor, [&](int frame) {
             display.setPaletteSet(frame % 5 + 1);
             display.locate(edition.hubAt.row, edition.hubAt.col);
             display.print(wheel.hubText(sw::Wheel::slotValue(1, frame % sw::kWheelSlots + 1)), false);
           }));
    for (int y = 0; y < 480; ++y) display.line(0, y, 639, y, y % 16);
    report("640 x 480 stripes, palette change",
           measure(backend, window, floor, [&](int frame) { display.setPaletteSet(frame % 5 + 1); }));
    display.textMode();
    report("640 x 400 text, whole screen", measure(backend, window, floor, [&](int frame) {
             display.setColor(frame % 15 + 1, frame % 8);
             display.clear();
             for (int row = 1; row <= 24; ++row) {
               display.locate(row, 1);
               display.print("The quick brown fox jumps over the lazy dog 0123456789", false);
             }
           }));
    report("640 x 400 text, one letter typed", measure(backend, window, floor, [&](int frame) {
             display.locate(25, 1 + frame % 60);
             display.print("X", false);
           }));
  }
  return 0;
}
CPP
c++ -std=c++20 -O2 -I"$here/src" $(pkg-config --cflags sdl2) "$work/present_cost.cpp" "$BUILD_DIR/libswsdl.a" \
  "$BUILD_DIR/libswpicture.a" "$BUILD_DIR/libswsound.a" "$BUILD_DIR/libswsdlaudio.a" "$BUILD_DIR/libswgame.a" "$BUILD_DIR/libsweditor.a" \
  "$BUILD_DIR/libswedition.a" "$BUILD_DIR/libswfiles.a" "$BUILD_DIR/libswconsole.a" \
  $(pkg-config --libs sdl2) -lpng -lpthread -o "$work/present_cost"
# One virtual screen large enough for every size; the window is set to each in turn.
(cd "$work" && SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 3840x2160x24" ./present_cost \
  640 480  1280 960  1600 1200  1920 1440  2560 1920  2880 2160  3840 2160)

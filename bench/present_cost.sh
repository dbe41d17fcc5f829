#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures the window's present path: the time one frame takes from the console model to
# the window, at the window's opening size on a small, a middling and a large virtual screen:
# a step of a spin (the wheel recoloured by the next palette set and a new hub text), a
# palette set on a screen striped in all 16 attributes (5 rows in 16 change colour, across
# the whole screen), the whole text screen rewritten in new colours, and one typed letter.
# Each line also splits the median into the drawing (the picture brought up to date and
# scaled into the window's pixels) and the X copy (the window system taking those pixels),
# and gives its ratio to the library baseline measured at the same size, a frame of it after
# each of the game's: the whole picture in colour in a 32-bit surface, stretched into the
# window by SDL_BlitScaled and sent whole. Every frame, the game's and the baseline's, comes
# after the same 20 ms pause, as a game's frames do (a tight loop of frames keeps the caches
# and the processor's clock warm, which a game's frames never find). The budgets, at every
# size: a step of a spin at most half the baseline, a whole text screen at most the baseline;
# the script fails when a figure is over its budget.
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
// sizes, each beside the library baseline: the same picture stretched by SDL_BlitScaled.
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
// The budgets, as ratios to the library blit of the same frame.
constexpr double kSpinBudget = 0.5;
constexpr double kWholeTextBudget = 1.0;

struct Figure {
  double total_ms, work_ms, copy_ms, worst_ms;
};

Figure figureOf(const std::vector<double>& totals, const std::vector<double>& copies) {
  std::vector<double> works(totals.size());
  for (std::size_t i = 0; i < totals.size(); ++i) works[i] = totals[i] - copies[i];
  return {median(totals), median(works), median(copies), *std::max_element(totals.begin(), totals.end())};
}

// The library baseline: the whole picture in colour into a 32-bit surface of the window's
// pixel format, stretched into the window's 4:3 area by the library's own scaled blit, sent
// whole: what a plain window back end would do every frame.
class LibraryBlit {
 public:
  explicit LibraryBlit(const sw::Display& display) : display_(display) {}
  ~LibraryBlit() { SDL_FreeSurface(picture_); }
  LibraryBlit(const LibraryBlit&) = delete;
  LibraryBlit& operator=(const LibraryBlit&) = delete;

  // One frame; its seconds, and those of the X copy in `copy`.
  double frame(SDL_Window* window, double& copy) {
    const auto start = std::chrono::steady_clock::now();
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    const sw::Area area = sw::letterbox(surface->w, surface->h);
    int w = 0, h = 0;
    sw::pictureSize(display_, w, h);
    if (picture_ == nullptr || picture_->w != w || picture_->h != h) {
      SDL_FreeSurface(picture_);
      picture_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, surface->format->format);
    }
    sw::renderPicture(display_, sw::CursorLook{}, static_cast<std::uint32_t*>(picture_->pixels), picture_->pitch / 4);
    SDL_Rect to{area.x, area.y, area.w, area.h};
    SDL_BlitScaled(picture_, nullptr, surface, &to);
    const auto copy_start = std::chrono::steady_clock::now();
    SDL_UpdateWindowSurface(window);
    const auto end = std::chrono::steady_clock::now();
    copy = std::chrono::duration<double>(end - copy_start).count();
    return std::chrono::duration<double>(end - start).count();
  }

 private:
  const sw::Display& display_;
  SDL_Surface* picture_ = nullptr;
};

struct Pair {
  Figure game, baseline;
};

// Each frame changes what `change` changes and lets the back end present it; a frame of the
// baseline follows it, each after the same pause, so both meet the same machine.
template <class Change>
Pair measure(sw::SdlBackend& backend, SDL_Window* window, LibraryBlit& baseline, Change change) {
  std::vector<double> times, copies, baseline_times, baseline_copies;
  for (int frame = 0; frame < kFrames; ++frame) {
    change(frame);
    backend.wait(kPauseSeconds, false);
    double baseline_copy = 0;
    const double baseline_seconds = baseline.frame(window, baseline_copy);
    SDL_Delay(static_cast<Uint32>(kPauseSeconds * 1000));
    if (frame < kWarmFrames) continue;
    times.push_back(backend.lastPresentSeconds() * 1000);
    copies.push_back(backend.lastCopySeconds() * 1000);
    baseline_times.push_back(baseline_seconds * 1000);
    baseline_copies.push_back(baseline_copy * 1000);
  }
  return {figureOf(times, copies), figureOf(baseline_times, baseline_copies)};
}

int over_budget = 0;

// `budget`: the most the game's median may be, as a ratio to the baseline's (0: none).
void report(const char* what, const Pair& p, double budget) {
  const double ratio = p.game.total_ms / p.baseline.total_ms;
  const bool over = budget > 0 && ratio > budget;
  if (over) ++over_budget;
  std::printf("  %-34s median %.3f ms (drawing %.3f, X copy %.3f), worst %.3f; library blit %.3f ms (drawing %.3f, X copy %.3f); %.2fx the blit%s\n",
              what, p.game.total_ms, p.game.work_ms, p.game.copy_ms, p.game.worst_ms, p.baseline.total_ms,
              p.baseline.work_ms, p.baseline.copy_ms, ratio, over ? " OVER BUDGET" : "");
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
    LibraryBlit baseline(display);
    report("640 x 480 wheel, a step of a spin", measure(backend, window, baseline, [&](int frame) {
             display.setPaletteSet(frame % 5 + 1);
             display.locate(edition.hubAt.row, edition.hubAt.col);
             display.print(wheel.hubText(sw::Wheel::slotValue(1, frame % sw::kWheelSlots + 1)), false);
           }), kSpinBudget);
    for (int y = 0; y < 480; ++y) display.line(0, y, 639, y, y % 16);
    report("640 x 480 stripes, palette change",
           measure(backend, window, baseline, [&](int frame) { display.setPaletteSet(frame % 5 + 1); }), 0);
    display.textMode();
    report("640 x 400 text, whole screen", measure(backend, window, baseline, [&](int frame) {
             display.setColor(frame % 15 + 1, frame % 8);
             display.clear();
             for (int row = 1; row <= 24; ++row) {
               display.locate(row, 1);
               display.print("The quick brown fox jumps over the lazy dog 0123456789", false);
             }
           }), kWholeTextBudget);
    report("640 x 400 text, one letter typed", measure(backend, window, baseline, [&](int frame) {
             display.locate(25, 1 + frame % 60);
             display.print("X", false);
           }), 0);
  }
  if (over_budget > 0) std::printf("%d figures over their budget\n", over_budget);
  return over_budget > 0 ? 1 : 0;
}
CPP
c++ -std=c++20 -O2 -I"$here/src" $(pkg-config --cflags sdl2) "$work/present_cost.cpp" "$BUILD_DIR/libswsdl.a" \
  "$BUILD_DIR/libswpicture.a" "$BUILD_DIR/libswsound.a" "$BUILD_DIR/libswsdlaudio.a" "$BUILD_DIR/libswgame.a" "$BUILD_DIR/libsweditor.a" \
  "$BUILD_DIR/libswedition.a" "$BUILD_DIR/libswfiles.a" "$BUILD_DIR/libswconsole.a" \
  $(pkg-config --libs sdl2) -lpng -lpthread -o "$work/present_cost"
# One virtual screen large enough for every size; the window is set to each in turn.
(cd "$work" && SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 3840x2160x24" ./present_cost \
  640 480  1280 960  1600 1200  1920 1440  2560 1920  2880 2160  3840 2160)

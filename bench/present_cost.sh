#!/usr/bin/env bash
# Measures the window's present path: the time one frame takes from the console model to
# the window, at the window's opening size on a small, a middling and a large virtual screen:
# a step of a spin (the wheel recoloured by the next palette set and a new hub text), a
# palette set on a screen striped in all 16 attributes (5 rows in 16 change colour, across
# the whole screen), the whole text screen rewritten in new colours, and one typed letter.
# Each line also splits the median into the drawing (the picture brought up to date and
# scaled into the window's pixels) and the X copy (the window system taking those pixels).
# The budget is 1 ms a frame at the size the window opens at.
#   bash bench/present_cost.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$(cd "${1:-$here/build}" && pwd)"
command -v xvfb-run >/dev/null || { echo "needs xvfb-run"; exit 77; }
[ -f "$BUILD_DIR/libswsdl.a" ] || { echo "needs the window back end built in $BUILD_DIR"; exit 77; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/present_cost.cpp" <<'CPP'
// Times the presents of whole-screen changes through the window back end.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "console/display.h"
#include "edition/edition.h"
#include "console/sdl/sdl_backend.h"
#include "game/wheel.h"

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Each frame changes every pixel; the wait lets the back end present it.
template <class Change>
void measure(const char* what, sw::Display& display, sw::SdlBackend& backend, Change change) {
  std::vector<double> times;
  std::vector<double> works;
  std::vector<double> copies;
  for (int frame = 0; frame < 120; ++frame) {
    change(frame);
    backend.wait(0.02, false);
    if (frame < 10) continue;
    const double total_ms = backend.lastPresentSeconds() * 1000;
    const double copy_ms = backend.lastCopySeconds() * 1000;
    times.push_back(total_ms);
    works.push_back(total_ms - copy_ms);
    copies.push_back(copy_ms);
  }
  std::printf("  %-34s median %.3f ms, worst %.3f ms; drawing %.3f ms, X copy %.3f ms\n", what, median(times),
              *std::max_element(times.begin(), times.end()), median(works), median(copies));
  (void)display;
}

}  // namespace

int main() {
  sw::SdlBackend backend("SPINWORD");
  const sw::Edition& edition = sw::spinwordEdition();
  sw::Display display(edition.screen, backend);
  display.graphicsMode();
  sw::Wheel wheel(display, edition);
  wheel.draw();
  measure("640 x 480 wheel, a step of a spin", display, backend, [&](int frame) {
    display.setPaletteSet(frame % 5 + 1);
    display.locate(edition.hubAt.row, edition.hubAt.col);
    display.print(wheel.hubText(sw::Wheel::slotValue(1, frame % sw::kWheelSlots + 1)), false);
  });
  for (int y = 0; y < 480; ++y) display.line(0, y, 639, y, y % 16);
  measure("640 x 480 stripes, palette change", display, backend,
          [&](int frame) { display.setPaletteSet(frame % 5 + 1); });
  display.textMode();
  measure("640 x 400 text, whole screen", display, backend, [&](int frame) {
    display.setColor(frame % 15 + 1, frame % 8);
    display.clear();
    for (int row = 1; row <= 24; ++row) {
      display.locate(row, 1);
      display.print("The quick brown fox jumps over the lazy dog 0123456789", false);
    }
  });
  measure("640 x 400 text, one letter typed", display, backend, [&](int frame) {
    display.locate(25, 1 + frame % 60);
    display.print("X", false);
  });
  return 0;
}
CPP
c++ -std=c++20 -O2 -I"$here/src" "$work/present_cost.cpp" "$BUILD_DIR/libswsdl.a" "$BUILD_DIR/libswgame.a" "$BUILD_DIR/libsweditor.a" \
  "$BUILD_DIR/libswedition.a" "$BUILD_DIR/libswfiles.a" "$BUILD_DIR/libswconsole.a" \
  $(pkg-config --libs sdl2) -lpng -lpthread -o "$work/present_cost"
for screen in 800x600 1280x1024 3840x2160; do
  case "$screen" in 800x600) window=640x480 ;; 1280x1024) window=1280x960 ;; *) window=2560x1920 ;; esac
  echo "window $window (virtual screen $screen):"
  (cd "$work" && SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 ${screen}x24" ./present_cost)
done

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window redraws only the rectangles that changed; this checks that what it then holds is
# exactly the whole picture scaled afresh, frame after frame: steps of a spin, pixels at the
# corners, a page flip, typing, a blinking and moving cursor, mode changes, and windows of
# several sizes (whole multiples, smoothed sizes, letterboxed shapes).
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/window_helpers.bash"
need_window_tools
[ -f "$BUILD_DIR/libswsdl.a" ] || { echo "skipped: the window back end is not built"; exit 77; }
command -v pkg-config >/dev/null || { echo "skipped: pkg-config is not installed"; exit 77; }
under_xvfb

work="$(mktemp -d)"
at_exit 'rm -rf "$work"'
cat >"$work/check.cpp" <<'CPP'
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "console/display.h"
#include "console/null_backend.h"
#include "console/picture/picture.h"
#include "console/picture/picture_scaler.h"
#include "console/sdl/sdl_screen.h"
#include "edition/edition.h"
#include "game/wheel.h"

namespace {

int failures = 0;

// The window's pixels against the whole picture scaled afresh, borders black.
void expectWhole(sw::SdlScreen& screen, const sw::Display& display, const sw::CursorLook& cursor,
                 const std::string& what) {
  SDL_Surface* surface = SDL_GetWindowSurface(screen.window());
  const sw::Picture picture = sw::renderPicture(display, cursor);
  const sw::Area area = sw::letterbox(surface->w, surface->h);
  // Worked out pixel by pixel, across then down, without the scaler's short cuts.
  const sw::AxisMap xs = sw::axisMap(picture.widthPx, area.w, sw::coveringFactor(picture.widthPx, area.w));
  const sw::AxisMap ys = sw::axisMap(picture.heightPx, area.h, sw::coveringFactor(picture.heightPx, area.h));
  std::vector<std::uint32_t> expected(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
  for (int y = 0; y < area.h; ++y) {
    for (int x = 0; x < area.w; ++x) {
      const auto across = [&](int source_row) {
        const std::uint32_t* line = picture.argb.data() + static_cast<std::ptrdiff_t>(source_row) * picture.widthPx;
        const int s = xs.first[static_cast<std::size_t>(x)];
        const std::uint32_t w = xs.nextWeight256[static_cast<std::size_t>(x)];
        return w == 0 ? line[s] : sw::blendArgb(line[s], line[s + 1], w);
      };
      const int s = ys.first[static_cast<std::size_t>(y)];
      const std::uint32_t w = ys.nextWeight256[static_cast<std::size_t>(y)];
      expected[static_cast<std::size_t>(y) * static_cast<std::size_t>(area.w) + static_cast<std::size_t>(x)] =
          w == 0 ? across(s) : sw::blendArgb(across(s), across(s + 1), w);
    }
  }
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      const bool inside = x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
      const std::uint32_t want =
          inside ? expected[static_cast<std::size_t>((y - area.y) * area.w + (x - area.x))] & 0xFFFFFFU : 0U;
      if ((row[x] & 0xFFFFFFU) != want) {
        std::printf("FAIL: %s in a %dx%d window: pixel %d,%d is %06x, not %06x\n", what.c_str(), surface->w,
                    surface->h, x, y, row[x] & 0xFFFFFFU, want);
        ++failures;
        return;
      }
    }
  }
}

void resize(sw::SdlScreen& screen, int w, int h) {
  SDL_SetWindowSize(screen.window(), w, h);
  for (int i = 0; i < 200; ++i) {
    SDL_PumpEvents();
    int now_w = 0;
    int now_h = 0;
    SDL_GetWindowSize(screen.window(), &now_w, &now_h);
    if (now_w == w && now_h == h) break;
    SDL_Delay(10);
  }
  screen.invalidate();
}

using Step = std::function<void(sw::Display&, sw::CursorLook&)>;

const sw::Edition* edition = nullptr;  // of the run going on

void run(const sw::Edition& e, const std::vector<std::pair<std::string, Step>>& steps) {
  edition = &e;
  sw::SdlScreen screen(e.name);
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{640, 480}, {1280, 960}, {800, 600}, {1000, 500},
                                                              {500, 700}, {333, 250}}) {
    resize(screen, w, h);
    sw::NullBackend backend;
    sw::Display display(e.screen, backend);
    sw::CursorLook cursor;
    screen.present(display, cursor);
    for (const auto& [what, step] : steps) {
      step(display, cursor);
      screen.present(display, cursor);
      expectWhole(screen, display, cursor, e.name + ": " + what);
    }
  }
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 77;
  const std::vector<std::pair<std::string, Step>> graphics = {
      {"the wheel drawn", [](sw::Display& d, sw::CursorLook&) { d.graphicsMode(); sw::Wheel(d, *edition).draw(); }},
      {"a step of a spin", [](sw::Display& d, sw::CursorLook&) {
         d.setPaletteSet(2);
         d.locate(edition->hubAt.row, edition->hubAt.col);
         d.print(" BANKRUPT ", false);
       }},
      {"the next step", [](sw::Display& d, sw::CursorLook&) { d.setPaletteSet(3); }},
      {"the corner pixels", [](sw::Display& d, sw::CursorLook&) {
         d.setPixel(0, 0, 15);
         d.setPixel(d.shape().widthPx - 1, d.shape().heightPx - 1, 14);
       }},
      {"a corner pixel back and a colour it holds changed", [](sw::Display& d, sw::CursorLook&) {
         d.setPixel(0, 0, 2);
         d.setPaletteSet(4);
       }},
      {"stripes far apart", [](sw::Display& d, sw::CursorLook&) {
         for (int y = 0; y < d.shape().heightPx; y += 40) d.line(0, y, d.shape().widthPx - 1, y, 12);
       }},
      {"the palette put back", [](sw::Display& d, sw::CursorLook&) { d.resetPalette(); }},
      {"the text screen", [](sw::Display& d, sw::CursorLook& c) {
         d.textMode();
         d.locate(1, 1, true);
         d.print("WOULD YOU LIKE INSTRUCTIONS", false);
         c = sw::CursorLook{true, d.cursorRow(), d.cursorCol()};
       }},
      {"the cursor's blink", [](sw::Display&, sw::CursorLook& c) { c.shown = false; }},
      {"a letter typed, the cursor moved on", [](sw::Display& d, sw::CursorLook& c) {
         d.print("Y", false);
         c = sw::CursorLook{true, d.cursorRow(), d.cursorCol()};
       }},
      {"the last cell and the cursor in the corner", [](sw::Display& d, sw::CursorLook& c) {
         d.locate(25, 80);
         d.setColor(14, 4);
         d.print("X", false);
         c = sw::CursorLook{true, 25, 80};
       }},
      {"a cleared screen in new colours", [](sw::Display& d, sw::CursorLook& c) {
         d.setColor(15, 1);
         d.clear();
         c.shown = false;
       }},
      {"graphics again", [](sw::Display& d, sw::CursorLook&) {
         d.graphicsMode();
         d.fillBox(100, 100, 200, 150, 5);
       }},
  };
  run(sw::spinwordEdition(), graphics);
  std::vector<std::pair<std::string, Step>> pages = graphics;
  pages.push_back({"the other page shown", [](sw::Display& d, sw::CursorLook&) {
                     d.graphicsMode(1, 0);
                     sw::Wheel(d, *edition).draw();
                     d.graphicsMode(1, 1);
                   }});
  pages.push_back({"and back", [](sw::Display& d, sw::CursorLook&) { d.graphicsMode(0, 0); }});
  run(sw::turnwordEdition(), pages);
  SDL_Quit();
  if (failures != 0) return 1;
  std::printf("window_present: ok\n");
  return 0;
}
CPP
. "$SRC_DIR/tests/scripts/build_check.bash"
build_check "$work/check.cpp" "$work/check" "$BUILD_DIR/libswsdl.a" "$BUILD_DIR/libswpicture.a" "$BUILD_DIR/libswsound.a" \
  "$BUILD_DIR/libswsdlaudio.a" "$BUILD_DIR/libswgame.a" "$BUILD_DIR/libsweditor.a" \
  "$BUILD_DIR/libswedition.a" "$BUILD_DIR/libswfiles.a" "$BUILD_DIR/libswconsole.a" \
  $(pkg-config --cflags --libs sdl2) -lpng -lpthread || fail "the check did not build"
# Presented as the programs present: on the window system's own surface, not through OpenGL.
(cd "$work" && SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 ./check) || fail "the window does not hold the whole picture"

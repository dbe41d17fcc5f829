#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real lock keys as the window reads them when a game starts (the game saves them and
# gives them back at its end): Caps Lock and Num Lock as the X server's keyboard has them,
# each combination, asked of the server at once (the first picture waits for this reading,
# so it must not wait for the window to get the keyboard focus).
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
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "console/display.h"
#include "console/keys.h"
#include "console/sdl/sdl_backend.h"
#include "edition/edition.h"

int main() {
  namespace lockbit = sw::lockbit;
  // The pointer away from the window: without a window manager it never gets the focus.
  if (std::system("xdotool mousemove 0 0") != 0) return 2;
  sw::SdlBackend backend("LOCKS");
  sw::Display display(sw::spinwordEdition().screen, backend);
  struct Step {
    const char* press;  // the keys pressed on the X server's keyboard before the reading
    std::uint8_t locks;
  };
  const Step steps[] = {
      {nullptr, 0},
      {"Num_Lock", lockbit::NumLock},
      {"Caps_Lock", lockbit::NumLock | lockbit::CapsLock},
      {"Num_Lock", lockbit::CapsLock},
      {"Caps_Lock", 0},
  };
  int failures = 0;
  for (const Step& step : steps) {
    if (step.press != nullptr && std::system((std::string("xdotool key ") + step.press).c_str()) != 0) return 2;
    const auto start = std::chrono::steady_clock::now();
    const std::uint8_t locks = backend.realKeyLocks();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (locks != step.locks) {
      std::printf("after %s: lock keys 0x%02x, expected 0x%02x\n", step.press ? step.press : "nothing", locks, step.locks);
      ++failures;
    }
    if (took > 0.05) {
      std::printf("after %s: reading the lock keys took %.3f s\n", step.press ? step.press : "nothing", took);
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
CPP
. "$SRC_DIR/tests/scripts/build_check.bash"
build_check "$work/check.cpp" "$work/check" "$BUILD_DIR/libswsdl.a" "$BUILD_DIR/libswpicture.a" "$BUILD_DIR/libswsound.a" \
  "$BUILD_DIR/libswsdlaudio.a" "$BUILD_DIR/libswedition.a" \
  "$BUILD_DIR/libswconsole.a" $(pkg-config --cflags --libs sdl2) -lpng -lpthread || fail "the check did not build"
(cd "$work" && SDL_AUDIODRIVER=dummy ./check) || fail "the lock keys were not read as the X server has them"
echo "window_lock_keys: ok"

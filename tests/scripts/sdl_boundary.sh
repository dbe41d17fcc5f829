#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Only the window back end (src/console/sdl/) and SDL's audio output (src/console/sdl_audio/)
# may include SDL: the game, the console model, the files, the editor, the programs, the
# tests and the benchmarks stay free of it. The one exception is bench/floor/: plain SDL
# programs, no game in them, that the window figures are measured against.
# The same holds where the programs are linked: of the layers only those two call into SDL,
# the programs without a window or a sound device never load it, and the terminal programs
# built without the window do not either.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
fail() { echo "FAIL: $*"; exit 1; }

pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2/)?SDL[^>"]*[>"]'
found="$(grep -rEn --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' "$pattern" \
  "$SRC_DIR/src" "$SRC_DIR/tests" "$SRC_DIR/bench" 2>/dev/null | grep -v -e "^$SRC_DIR/src/console/sdl/" -e "^$SRC_DIR/src/console/sdl_audio/" -e "^$SRC_DIR/bench/floor/" || true)"
if [ -n "$found" ]; then
  echo "FAIL: SDL included outside src/console/sdl/ and src/console/sdl_audio/:"
  echo "$found"
  exit 1
fi
# The check itself must see the includes it is there for.
inside="$(grep -rEl "$pattern" "$SRC_DIR/src/console/sdl" "$SRC_DIR/src/console/sdl_audio" | wc -l)"
[ "$inside" -gt 0 ] || fail "the pattern finds no include even in the two SDL layers"

command -v nm >/dev/null && command -v readelf >/dev/null || { echo "skipped: nm and readelf are not installed"; exit 77; }

# needs_sdl PROGRAM: true when the program loads SDL when it starts.
needs_sdl() {
  readelf -d "$1" | grep 'NEEDED.*\[libSDL2' >/dev/null
}

# The layers' libraries: SDL's functions are called from the two SDL layers only.
callers=()
for library in "$BUILD_DIR"/libsw*.a; do
  if nm -u "$library" 2>/dev/null | grep ' SDL_' >/dev/null; then callers+=("$(basename "$library")"); fi
done
for library in "${callers[@]}"; do
  case "$library" in
    libswsdl.a | libswsdlaudio.a) ;;
    *) fail "$library calls into SDL: only the window back end and SDL's audio output may" ;;
  esac
done

# The programs that show no window and play no sound.
for program in driver puzzletool; do
  [ -x "$BUILD_DIR/bin/$program" ] || fail "$BUILD_DIR/bin/$program is not built"
  ! needs_sdl "$BUILD_DIR/bin/$program" || fail "$program loads SDL"
done

# The terminal programs built without the window: here when this build is one, else in a
# build of their own beside it.
if grep -q '^SW_WITH_SDL:BOOL=OFF' "$BUILD_DIR/CMakeCache.txt"; then
  [ "${#callers[@]}" -eq 0 ] || fail "a build without the window has layers calling SDL: ${callers[*]}"
  off="$BUILD_DIR"
else
  [ " ${callers[*]} " = " libswsdl.a libswsdlaudio.a " ] ||
    fail "the SDL layers do not call SDL (${callers[*]}): the check is not looking where it should"
  off="$BUILD_DIR/without-sdl"
  compiler="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$BUILD_DIR/CMakeCache.txt")"
  cmake -S "$SRC_DIR" -B "$off" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSW_WITH_SDL=OFF -DBUILD_TESTING=OFF \
    ${compiler:+-DCMAKE_CXX_COMPILER="$compiler"} >"$BUILD_DIR/without-sdl.log" 2>&1 &&
    cmake --build "$off" -j4 --target spinword-tty turnword-tty >>"$BUILD_DIR/without-sdl.log" 2>&1 ||
    fail "the terminal programs do not build without the window (see $BUILD_DIR/without-sdl.log)"
fi
for program in spinword-tty turnword-tty; do
  [ -x "$off/bin/$program" ] || fail "$off/bin/$program is not built"
  ! needs_sdl "$off/bin/$program" || fail "$program built without the window loads SDL"
done

echo "sdl_boundary: ok ($inside files of the two SDL layers include SDL, only their libraries call it," \
  "the terminal programs without the window do not load it)"

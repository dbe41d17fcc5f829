#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Only the window back end (src/console/sdl/) and SDL's audio output (src/console/sdl_audio/)
# may include SDL: the game, the console model, the files, the editor, the programs, the
# tests and the benchmarks stay free of it. The one exception is bench/floor/: plain SDL
# programs, no game in them, that the window figures are measured against.
set -euo pipefail
SRC_DIR="$1"

pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2/)?SDL[^>"]*[>"]'
found="$(grep -rEn --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' "$pattern" \
  "$SRC_DIR/src" "$SRC_DIR/tests" "$SRC_DIR/bench" 2>/dev/null | grep -v -e "^$SRC_DIR/src/console/sdl/" -e "^$SRC_DIR/src/console/sdl_audio/" -e "^$SRC_DIR/bench/floor/" || true)"
if [ -n "$found" ]; then
  echo "FAIL: SDL included outside src/console/sdl/ and src/console/sdl_audio/:"
  echo "$found"
  exit 1
fi
# The check itself must see the includes it is there for.
inside="$(grep -rEl "$pattern" "$SRC_DIR/src/console/sdl" | wc -l)"
[ "$inside" -gt 0 ] || { echo "FAIL: the pattern finds no include even in src/console/sdl/"; exit 1; }
echo "sdl_boundary: ok ($inside files of the window back end include SDL, no other file does)"

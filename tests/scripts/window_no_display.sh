#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Without any display to open a window on, both windowed programs say so in one line on
# standard error and end at once with a failure status, leaving the directory as it was.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
[ -x "$BUILD_DIR/bin/spinword" ] || { echo "skipped: the windowed programs are not built"; exit 77; }
# A console with a graphics device could open a full-screen window: nothing to test there.
[ ! -e /dev/dri ] || { echo "skipped: this machine has a graphics device"; exit 77; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for program in spinword turnword; do
  name="$(echo "$program" | tr '[:lower:]' '[:upper:]')"
  cp "$BUILD_DIR/data/$name.DAT" "$work/"
  status=0
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$BUILD_DIR/bin/$program" \
    >"$work/out.txt" 2>"$work/err.txt") || status=$?
  [ "$status" -ne 0 ] || { echo "FAIL: $program ended with status 0 without a display"; exit 1; }
  [ "$status" -ne 124 ] || { echo "FAIL: $program hung without a display"; exit 1; }
  [ "$(wc -l <"$work/err.txt")" -eq 1 ] || { echo "FAIL: $program said:"; cat "$work/err.txt"; exit 1; }
  grep -q "^$name: " "$work/err.txt" || { echo "FAIL: the message does not name $name: $(cat "$work/err.txt")"; exit 1; }
  [ ! -s "$work/out.txt" ] || { echo "FAIL: $program wrote to standard output"; exit 1; }
  [ "$(ls "$work" | sort | tr '\n' ' ')" = "$name.DAT err.txt out.txt " ] ||
    { echo "FAIL: $program left files: $(ls "$work")"; exit 1; }
  rm "$work/$name.DAT"
done
echo "window_no_display: ok ($(cat "$work/err.txt"))"

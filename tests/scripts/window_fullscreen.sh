#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Alt+Enter with no window manager: the window cannot be made to fill the screen, and
# whatever SDL makes of the switch, the picture keeps fitting the window as it really is,
# after the first switch and after each one back and forth: the whole 4:3 picture, centred,
# nothing cut off at the right or the bottom.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/window_helpers.bash"
begin_window_test spinword
cp "$BUILD_DIR/data/SPINWORD.DAT" "$work/window/"
cp "$BUILD_DIR/data/SPINWORD.DAT" "$work/driver/"
driver_session spinword "$work/driver" "run
png $work/driver/first.png"

# fits WHAT: the window shows the first question whole, as a 4:3 picture in its middle;
# else says why ($why) and returns 1.
fits() {
  local size w h aw ah ax ay colour error corner
  import -window "$WINDOW" "$work/shown.png"
  size="$(size_of "$work/shown.png")"
  w="${size%x*}" h="${size#*x}"
  # The 4:3 area the picture must fill.
  if [ $((w * 3)) -le $((h * 4)) ]; then aw=$w ah=$((w * 3 / 4)); else ah=$h aw=$((h * 4 / 3)); fi
  ax=$(((w - aw) / 2)) ay=$(((h - ah) / 2))
  # The text screen is blue to its edges: each corner of the area is blue.
  for corner in "$((ax + 2)),$((ay + 2))" "$((ax + aw - 3)),$((ay + 2))" \
    "$((ax + 2)),$((ay + ah - 3))" "$((ax + aw - 3)),$((ay + ah - 3))"; do
    colour="$(convert "$work/shown.png" -format "%[pixel:p{$corner}]" info:)"
    case "$colour" in
      srgb\(0,0,170\) | "rgb(0,0,170)") ;;
      *) why="at $corner of the ${size} window the picture is $colour, not blue"; return 1 ;;
    esac
  done
  convert "$work/shown.png" -crop "${aw}x${ah}+${ax}+${ay}" +repage -filter box -resize '640x400!' "$work/small.png"
  error="$({ compare -metric RMSE "$work/small.png" "$work/driver/first.png" null: 2>&1 || true; } | sed 's/.*(\(.*\))/\1/')"
  python3 -c "import sys; sys.exit(0 if float('$error') < 0.015 else 1)" ||
    { why="the ${size} window does not show the whole screen (RMSE $error)"; return 1; }
}

# comes_to_fit WHAT: once the program has taken the keys before (it answers a screenshot
# key after them), waits until the window fits: the window system takes a moment.
comes_to_fit() {
  local deadline=$((SECONDS + 10)) why=""
  snap "$PROGRAM_DIR" "$work/taken.png"
  until fits; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$1: $why"
    sleep 0.1
  done
}

start_program spinword "$work/window"
comes_to_fit "at the start"
for n in 1 2 3; do
  keys alt+Return
  comes_to_fit "after Alt+Enter $n"
done
# A window of another shape, then the switch again.
xdotool windowsize "$WINDOW" 900 500
comes_to_fit "resized"
keys alt+Return
comes_to_fit "resized, after Alt+Enter"
close_window
wait_exit 5
[ "$EXIT_STATUS" -eq 0 ] || fail "the program ended with status $EXIT_STATUS"
no_messages "$work/window/stderr.txt"
echo "window_fullscreen: ok"

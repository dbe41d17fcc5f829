#!/usr/bin/env bash
# Alt+Enter with no window manager: the window cannot be made to fill the screen, and
# whatever SDL makes of the switch, the picture keeps fitting the window as it really is,
# after the first switch and after each one back and forth: the whole 4:3 picture, centred,
# nothing cut off at the right or the bottom.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/window_helpers.bash"
begin_window_test spinword "$@"
cp "$BUILD_DIR/data/SPINWORD.DAT" "$work/window/"
cp "$BUILD_DIR/data/SPINWORD.DAT" "$work/driver/"
driver_session spinword "$work/driver" "run
png $work/driver/first.png"

# fits WHAT: the window shows the first question whole, as a 4:3 picture in its middle.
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
    case "$colour" in srgb\(0,0,170\) | "rgb(0,0,170)") ;; *) fail "$1: at $corner of the ${size} window the picture is $colour, not blue" ;; esac
  done
  convert "$work/shown.png" -crop "${aw}x${ah}+${ax}+${ay}" +repage -filter box -resize '640x400!' "$work/small.png"
  error="$({ compare -metric RMSE "$work/small.png" "$work/driver/first.png" null: 2>&1 || true; } | sed 's/.*(\(.*\))/\1/')"
  python3 -c "import sys; sys.exit(0 if float('$error') < 0.015 else 1)" ||
    fail "$1: the ${size} window does not show the whole screen (RMSE $error)"
}

start_program spinword "$work/window"
fits "at the start"
for n in 1 2 3; do
  keys alt+Return
  sleep 0.5
  fits "after Alt+Enter $n"
done
# A window of another shape, then the switch again.
xdotool windowsize "$WINDOW" 900 500
sleep 0.5
fits "resized"
keys alt+Return
sleep 0.5
fits "resized, after Alt+Enter"
close_window
wait_exit 5
[ "$EXIT_STATUS" -eq 0 ] || fail "the program ended with status $EXIT_STATUS"
no_messages "$work/window/stderr.txt"
echo "window_fullscreen: ok"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPINWORD in a real window: it opens at the largest 640 x 480 multiple that fits, shows the
# same screens as the headless game for the same keys (at 4:3 in a window of any shape), keeps Caps Lock on for typed letters
# (Shift gives small letters, which the first question ignores), and ends when its window
# is closed.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/window_helpers.bash"
begin_window_test spinword
cp "$BUILD_DIR/data/SPINWORD.DAT" "$work/window/"
cp "$BUILD_DIR/data/SPINWORD.DAT" "$work/driver/"

driver_session spinword "$work/driver" "run
png $work/driver/first.png
text n
run
png $work/driver/small_n.png
text N
run
png $work/driver/second.png"

start_program spinword "$work/window"
geometry="$(xdotool getwindowgeometry "$WINDOW" | sed -n 's/.*Geometry: //p')"
[ "$geometry" = "1280x960" ] || fail "the window opened at $geometry, not 1280x960"

until_picture 10 "$work/driver/first.png" "$work/first.png"
[ "$(size_of "$work/first.png")" = "640x400" ] || fail "the text screen is $(size_of "$work/first.png")"

# What the window shows is that picture, enlarged: the title screen is light grey on blue.
import -window "$WINDOW" "$work/window.png"
[ "$(size_of "$work/window.png")" = "1280x960" ] || fail "the window shows $(size_of "$work/window.png")"
centre="$(convert "$work/window.png" -format '%[pixel:p{640,700}]' info:)"
case "$centre" in srgb\(0,0,170\) | "rgb(0,0,170)") ;; *) fail "the text screen's background is $centre, not blue" ;; esac
convert "$work/window.png" -filter box -resize '640x400!' "$work/window_small.png"
error="$({ compare -metric RMSE "$work/window_small.png" "$work/first.png" null: 2>&1 || true; } | sed 's/.*(\(.*\))/\1/')"
python3 -c "import sys; sys.exit(0 if float('$error') < 0.015 else 1)" ||
  fail "the window's picture is not the screen enlarged (RMSE $error)"

# Shift+N (a small n) leaves the first question; had it been taken as N, the next key
# would not lead to the second question.
keys shift+n
until_picture 10 "$work/driver/small_n.png" "$work/small_n.png"
same_picture "$work/small_n.png" "$work/first.png" "Shift+N changed the screen"

keys n
until_picture 10 "$work/driver/second.png" "$work/second.png"
[ "$(differing "$work/second.png" "$work/first.png")" -gt 100 ] || fail "N did not lead to the next question"

# The screenshot key saves pictures without a trace on the screen.
snap "$work/window" "$work/second_again.png"
same_picture "$work/second_again.png" "$work/second.png" "a screenshot changed the screen"

# A window of another shape keeps the picture at 4:3, centred between black borders, and
# still the same picture (smoothed down to 666 x 500 here).
xdotool windowsize --sync "$WINDOW" 1000 500
# resized_problem: what is wrong with the window's picture, or nothing; it is redrawn soon.
resized_problem() {
  local border colour error
  import -window "$WINDOW" "$work/resized.png"
  [ "$(size_of "$work/resized.png")" = "1000x500" ] || { echo "the window was not resized: $(size_of "$work/resized.png")"; return; }
  for border in 10,250 990,250; do
    colour="$(convert "$work/resized.png" -format "%[pixel:p{$border}]" info:)"
    case "$colour" in srgb\(0,0,0\) | "rgb(0,0,0)" | black) ;; *) echo "the border at $border is $colour, not black"; return ;; esac
  done
  convert "$work/resized.png" -crop 666x500+167+0 +repage -filter box -resize '640x400!' "$work/resized_small.png"
  error="$({ compare -metric RMSE "$work/resized_small.png" "$work/second.png" null: 2>&1 || true; } | sed 's/.*(\(.*\))/\1/')"
  python3 -c "import sys; sys.exit(0 if float('$error') < 0.015 else 1)" ||
    echo "the resized window does not show the screen at 4:3 in the middle (RMSE $error)"
}
deadline=$((SECONDS + 10))
while problem="$(resized_problem)" && [ -n "$problem" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "$problem"
  sleep 0.1
done

close_window
wait_exit 5
[ "$EXIT_STATUS" -eq 0 ] || fail "closing the window ended the program with status $EXIT_STATUS"
no_messages "$work/window/stderr.txt"
echo "window_spinword: ok"

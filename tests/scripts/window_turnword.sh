#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# TURNWORD in a real window: its 640 x 350 board (drawn on page 1 while page 0 shows the
# set-up screen) appears as the headless game draws it, stretched to fill the 4:3 window as
# a monitor of its day showed it; closing the window at the turn menu ends the program.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/window_helpers.bash"
begin_window_test turnword
# One puzzle, so the board does not depend on the random pick.
one_puzzle_file turnword

driver_session turnword "$work/driver" "run
png $work/driver/title.png
text N
run
text N
run
text 1
key Enter
run
text ANN
key Enter
run
png $work/driver/board.png"

start_program turnword "$work/window"
until_picture 10 "$work/driver/title.png" "$work/title.png"
keys_to_first_turn turnword ANN

# The set-up and the start flash take a moment.
until_picture 30 "$work/driver/board.png" "$work/board.png"
[ "$(size_of "$work/board.png")" = "640x350" ] || fail "the board picture is $(size_of "$work/board.png")"

# 350 lines fill the 4:3 window's height: each is stretched by 48/35, no borders.
import -window "$WINDOW" "$work/window.png"
[ "$(size_of "$work/window.png")" = "1280x960" ] || fail "the window shows $(size_of "$work/window.png")"
convert "$work/window.png" -filter box -resize '640x350!' "$work/window_small.png"
error="$({ compare -metric RMSE "$work/window_small.png" "$work/board.png" null: 2>&1 || true; } | sed 's/.*(\(.*\))/\1/')"
python3 -c "import sys; sys.exit(0 if float('$error') < 0.02 else 1)" ||
  fail "the window's picture is not the board stretched to 4:3 (RMSE $error)"
for corner in 2,2 1277,2 2,957 1277,957; do
  colour="$(convert "$work/window.png" -format "%[pixel:p{$corner}]" info:)"
  native="$(convert "$work/board.png" -format "%[pixel:p{$(( ${corner%,*} / 2 )),$(( ${corner#*,} * 350 / 960 ))}]" info:)"
  [ "$colour" = "$native" ] || fail "the window at $corner is $colour, the board there $native"
done

close_window
wait_exit 5
[ "$EXIT_STATUS" -eq 0 ] || fail "closing the window ended the program with status $EXIT_STATUS"
no_messages "$work/window/stderr.txt"
echo "window_turnword: ok"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One whole game of SPINWORD in a real window, from the opening questions to the closing
# screen: one player, ended at once with F5. The turn menu, the standings and the TOP TEN
# screen are the same pictures, pixel for pixel, as the headless game's for the same keys. The program then ends with
# status 0 and leaves the same top-ten file as the headless game.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/window_helpers.bash"
begin_window_test spinword
# A puzzle file of one puzzle (a 60-byte record: a 20-byte category and a 40-byte phrase),
# so that the board does not depend on the random pick.
one_puzzle_file spinword

driver_session spinword "$work/driver" "$(first_turn_lines spinword ANN)
png $work/driver/turn_menu.png
key F5
run
png $work/driver/standings.png
key Space
run
png $work/driver/top_ten.png
screen
text N
run
key Space
run"
grep -q 'TOP TEN WHEELERS' "$work/driver/driver.txt" || fail "the headless game did not reach the TOP TEN screen"
grep -q '^exited 0$' "$work/driver/driver.txt" || fail "the headless game did not end with status 0"

start_program spinword "$work/window"
keys_to_first_turn spinword ANN  # no instructions, no editing, one player

# The set-up screen, its pause and the start flash come first; F5 acts only once the turn
# menu waits (an F5 before that is an ordinary key the menu ignores).
until_picture 30 "$work/driver/turn_menu.png" "$work/turn_menu.png"
keys F5
until_picture 10 "$work/driver/standings.png" "$work/standings.png"

keys space
until_picture 10 "$work/driver/top_ten.png" "$work/top_ten.png"
[ "$(size_of "$work/top_ten.png")" = "640x480" ] || fail "the TOP TEN picture is $(size_of "$work/top_ten.png")"

keys n          # no second game
keys space      # the closing screen
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "the game ended with status $EXIT_STATUS"
[ "$(stat -c %s "$work/window/CHAMP.DAT")" -eq 286 ] ||
  fail "CHAMP.DAT has $(stat -c %s "$work/window/CHAMP.DAT") bytes, not 286"
cmp -s "$work/window/CHAMP.DAT" "$work/driver/CHAMP.DAT" || fail "CHAMP.DAT differs from the headless game's"
cmp -s "$work/window/SPINWORD.DAT" "$work/driver/SPINWORD.DAT" || fail "the game changed its puzzle file"
no_messages "$work/window/stderr.txt"
echo "window_game: ok"

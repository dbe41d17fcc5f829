#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The keyboard of SPINWORD in a real window, at the name prompt: the game's own lock-key
# byte decides letter case and the keypad, whatever the real lock keys say (the game holds
# Caps Lock on; pressing Caps Lock or Num Lock flips the game's bit); Alt+Enter switches full
# screen and never reaches the game (Enter would end the line); closing the window during the set-up pause ends the
# program at once.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/window_helpers.bash"
begin_window_test spinword
one_puzzle_file spinword

# What the keys below must come to: Caps Lock on gives capitals, Shift small letters; the
# Caps Lock key turns the game's Caps Lock off (then the other way round) and on again;
# with Num Lock off the keypad's 1 is End, after the Num Lock key it is the digit.
driver_session spinword "$work/driver" "run
text N
run
text N
run
text 1
key Enter
run
text AbcDE
key End
text 1
key End
text x
key Backspace
run
png $work/driver/name.png
screen"

start_program spinword "$work/window"
keys n n 1 Return
keys a shift+b Caps_Lock c shift+d Caps_Lock e
keys KP_End Num_Lock KP_End Num_Lock KP_End
keys x BackSpace

# Alt+Enter (twice: full screen and back) must not end the line. Without a window manager
# under the virtual screen the window keeps its size, so only that is checked here.
keys alt+Return
keys alt+Return

# The keys must come to AbcDE1.
until_picture 10 "$work/driver/name.png" "$work/name.png"

# Enter starts the set-up screen and its 3-second pause; the window closes in the middle.
keys Return
close_window
started="$(date +%s.%N)"
wait_exit 3
took="$(python3 -c "import time; print(round(time.time() - $started, 2))")"
[ "$EXIT_STATUS" -eq 0 ] || fail "closing the window ended the program with status $EXIT_STATUS"
python3 -c "import sys; sys.exit(0 if $took < 1.5 else 1)" || fail "the program took $took s to end after the close"
[ ! -e "$work/window/CHAMP.DAT" ] || fail "the stopped game wrote CHAMP.DAT"
cmp -s "$work/window/SPINWORD.DAT" "$work/driver/SPINWORD.DAT" || fail "the stopped game changed its puzzle file"
no_messages "$work/window/stderr.txt"
echo "window_keys: ok"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Keys that reach the window together keep their order: at TURNWORD's turn menu F5 and a
# letter typed in one go end the round and then the standings' wait, so the top-ten list is
# written; the letter is not lost to the menu.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/window_helpers.bash"
begin_window_test turnword "$@"
one_puzzle_file turnword

start_program turnword "$work/window"
keys_to_first_turn turnword ANN
# The board is drawn and the start flash runs before the menu waits with F1 to F5 armed.
sleep 4
# Both keys in one go, so they arrive within one poll of the window's events.
xdotool key --delay 0 F5 q
for i in $(seq 1 50); do
  [ -s "$work/window/CHAMP.DAT" ] && break
  sleep 0.1
done
[ -s "$work/window/CHAMP.DAT" ] || fail "the letter after F5 did not end the standings' wait (no CHAMP.DAT)"
[ "$(stat -c %s "$work/window/CHAMP.DAT")" = "286" ] || fail "CHAMP.DAT holds $(stat -c %s "$work/window/CHAMP.DAT") bytes, not 11 records"

# The play-again question, then the closing screen's key.
keys n
keys space
wait_exit 5
[ "$EXIT_STATUS" -eq 0 ] || fail "the program ended with status $EXIT_STATUS"
no_messages "$work/window/stderr.txt"
echo "window_key_order: ok"

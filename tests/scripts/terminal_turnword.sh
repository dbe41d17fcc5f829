#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# TURNWORD in a terminal of 80 x 25, and the two smaller colour depths: started in a
# terminal one row too small it waits on the notice, and starts once there is room; a
# 256-colour terminal gets the table's nearest colours, an 8-colour one the ANSI colours;
# the board shows its legend and phrase row; Ctrl+C ends the game at once with the terminal
# given back.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/terminal_helpers.bash"
begin_terminal_test turnword-tty
printf '%-20s%-40s' "PHRASE" "HELLO WORLD" "PERSON" "ALAN TURING" "THING" "A RED APPLE" >"$work/TURNWORD.DAT"

start_in_pane turnword-tty 80 24 TERM=screen-256color COLORTERM=
wait_for "Please make the terminal at least 80 x 25 (it is 80 x 24)"
tm resize-window -x 80 -y 25
wait_for "Do you want instructions (Y/N)"
screen_text | grep -qF "TURNWORD V.15.0S" || fail "no title on the first screen"
# Blue (0, 0, 170) is entry 19 of the 256-colour table, light grey the ramp's entry 248.
screen_colours | grep -qF '48;5;19m' || fail "the title screen's background is not the table's blue"
screen_colours | grep -qF '38;5;248m' || fail "the title screen's text is not the table's grey"
screen_colours | grep -qF '38;2;' && fail "24-bit colour sent to a 256-colour terminal"

send n n 1 b o b Enter
wait_for "Used Letters:" 15
screen_text | grep -qF "BOB" || fail "the player's name is not on the board"
screen_text | grep -qE '▒ ▒ ▒ ▒ ▒' || fail "no phrase blocks on the board"

# Ctrl+C: the program ends at its next waiting point with status 0.
send C-c
wait_exit 5
[ "$EXIT_STATUS" -eq 0 ] || fail "Ctrl+C ended the game with status $EXIT_STATUS"
[ ! -s "$work/stderr.txt" ] || fail "unexpected messages: $(cat "$work/stderr.txt")"
stop_server

# An 8-colour terminal: the standard colours by their ANSI numbers (blue is 4).
rm -f "$work/status.txt"
start_in_pane turnword-tty 80 25 TERM=screen COLORTERM=
wait_for "Do you want instructions (Y/N)"
screen_colours | grep -qE $'\e\\[(44|[0-9;]*;44)m' || fail "the title screen's background is not ANSI blue"
screen_colours | grep -qE '38;[25];' && fail "table or 24-bit colours sent to an 8-colour terminal"
send C-c
wait_exit 5
[ "$EXIT_STATUS" -eq 0 ] || fail "Ctrl+C ended the game with status $EXIT_STATUS"
echo "terminal_turnword: ok"

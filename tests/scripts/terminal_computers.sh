#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Computer players in the terminal programs: the option and the settings file's line reach
# the game, the names are asked for the people's seats only, and the computers play their
# turns at a person's pace on the terminal's screen.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/terminal_helpers.bash"
begin_terminal_test spinword-tty
cp "$BUILD_DIR/data/SPINWORD.DAT" "$work/"
mkdir -p "$work/config/spinword"
env_vars=("XDG_CONFIG_HOME=$work/config")

stop_game() {
  send C-c
  wait_exit 5
  stop_server
}

# Three computers on the command line: a game to watch, from the player count on.
start_in_pane spinword-tty 80 30 "${env_vars[@]}" -- --computer-players 3 --computer-level easy,fair,sharp
wait_for "Do you want instructions (Y/N)"
send n n 3
wait_for "COMPUTER 1" 15
wait_for "COMPUTER 3"
# Their turns go on without a key: a letter is called within a few seconds.
wait_for "What letter please ?" 20
stop_game

# One computer from the settings file: two people are asked their names, the third seat is
# the computer's.
echo "computer-players = 1" >"$work/config/spinword/settings"
start_in_pane spinword-tty 80 30 "${env_vars[@]}" --
wait_for "Do you want instructions (Y/N)"
send n n 3
wait_for "Player 1 what is your name ?"
send a n n Enter
wait_for "Player 2 what is your name ?"
send b o b Enter
# Had the third seat's name been asked, the game would wait at its prompt, not show the board.
wait_for "COMPUTER" 15
screen_text | grep -qF "ANN" || fail "the first player's name is not on the board: $(screen_text)"
stop_game
echo "terminal computers: ok"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The player's settings in the terminal programs: the window game's settings file gives the
# letter prompt's limit, shown in the instructions, and the command line wins over it; a bad
# --volume is told in one line; --speak with no voice to be had gives one warning, held until
# the terminal is given back; Esc then R, B, U, M or S never reaches the game (typed into a
# name, the name stays as typed without them; the game holds Caps Lock on, so a small letter
# typed is a capital).
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/terminal_helpers.bash"
begin_terminal_test spinword-tty
printf '%-20s%-40s' "THING" "A RED APPLE" >"$work/SPINWORD.DAT"
mkdir -p "$work/config/spinword" "$work/runtime"
echo "letter-seconds = 30" >"$work/config/spinword/settings"
# No speech service to find, and (from start_in_pane) no sound device for eSpeak NG.
no_voice=("XDG_CONFIG_HOME=$work/config" "XDG_RUNTIME_DIR=$work/runtime" "SPEECHD_ADDRESS=unix_socket:$work/runtime/none.sock")

# run_to_instructions ARGS...: the third page of the instructions, where the limit is told.
run_to_instructions() {
  rm -f "$work/status.txt"
  start_in_pane spinword-tty 80 30 "${no_voice[@]}" -- "$@"
  wait_for "Do you want instructions (Y/N)"
  send y
  wait_for "Press any key to continue..."
  send Enter
  wait_for "BANKRUPT positions"
  send Enter
}

stop_game() {
  send C-c
  wait_exit 5
  [ "$EXIT_STATUS" -eq 0 ] || fail "Ctrl+C ended the game with status $EXIT_STATUS"
  stop_server
}

run_to_instructions
wait_for "Players turns are limited to 30 seconds."
stop_game
[ ! -s "$work/stderr.txt" ] || fail "unexpected messages: $(cat "$work/stderr.txt")"

run_to_instructions --letter-seconds off --volume 300
wait_for "Players turns are not limited in time."
stop_game
want='spinword-tty: --volume must be 0 to 100, not "300"; using 100'
[ "$(cat "$work/stderr.txt")" = "$want" ] || fail "the bad volume gave: $(cat "$work/stderr.txt")"

# --speak: the warning comes once, and only after the game has given the terminal back.
rm -f "$work/status.txt"
start_in_pane spinword-tty 80 30 "${no_voice[@]}" -- --speak
wait_for "Do you want instructions (Y/N)"
send n n 1
send a Escape r Escape b Escape u Escape m Escape s Escape s n Enter
wait_for "Used Letters:" 15
screen_text | grep -qF "AN " || fail "the name is not AN: $(screen_text)"
[ ! -s "$work/stderr.txt" ] || fail "a message reached the terminal while the game held it: $(cat "$work/stderr.txt")"
stop_game
[ "$(wc -l <"$work/stderr.txt")" -eq 1 ] || fail "not one warning line: $(cat "$work/stderr.txt")"
grep -qE '^spinword-tty: no voice \(.*\); playing silent$' "$work/stderr.txt" ||
  fail "not the warning: $(cat "$work/stderr.txt")"
echo "terminal_settings: ok"

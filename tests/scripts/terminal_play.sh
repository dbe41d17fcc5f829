#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPINWORD played in a terminal (a tmux pane of 80 x 30 with 24-bit colour): the title
# screen's text in light grey on blue, the board's phrase row and key legend, the green play
# area, the terminal's bell at the end of the start flash (there is no sound device), the wheel's cells changing colour while it spins, the function keys as Esc and a
# digit, the standings and the TOP TEN screen, the notice of a terminal too small (and the
# screen back once it is large enough), and a clean end with status 0.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/terminal_helpers.bash"
begin_terminal_test spinword-tty
# A small puzzle file without the letter Z: 60-byte records, a 20-byte category and a
# 40-byte phrase.
printf '%-20s%-40s' "PHRASE" "HELLO WORLD" "PERSON" "ALAN TURING" "THING" "A RED APPLE" >"$work/SPINWORD.DAT"

start_in_pane spinword-tty 80 30 COLORTERM=truecolor
# The start flash ends with the bell: without a sound device it is the terminal's.
tm set-option -g monitor-bell on
tm set-option -g bell-action any
tm set-hook -g alert-bell "run-shell 'touch $work/bell.txt'"
wait_for "Do you want instructions (Y/N)"
screen_text | grep -qF "SPINWORD V.1.5S" || fail "no title on the first screen"
# Light grey on blue, as real characters.
screen_colours | grep -qF $'\e[38;2;170;170;170m' || fail "the title screen's text is not light grey"
screen_colours | grep -qF $'48;2;0;0;170m' || fail "the title screen's background is not blue"

send n   # no instructions
send n   # no editing
send 1   # one player
send a n n Enter   # Caps Lock is held on: these are capitals
wait_for "[F1]: Spin Wheel" 15
wait_for "Used Letters:"
screen_text | grep -qF "ANN" || fail "the player's name is not on the board"
# Without a sound device no audio library is loaded.
game_pid="$(pgrep -P "$(tm display-message -p '#{pane_pid}')" -f 'bin/spinword-tty' | head -n 1)"
[ -n "$game_pid" ] || fail "the game's process was not found"
! grep -qE 'libSDL2|libasound|libpulse' "/proc/$game_pid/maps" ||
  fail "the game loaded an audio library without a sound device: $(grep -oE '[^/]*(SDL2|asound|pulse)[^ ]*' "/proc/$game_pid/maps" | sort -u | tr '\n' ' ')"
[ -e "$work/bell.txt" ] || fail "the terminal's bell did not ring after the start flash"
# The phrase row: the letters of one of the phrases as blocks.
screen_text | grep -qE '▒ ▒ ▒ ▒ ▒' || fail "no phrase blocks on the board"
screen_text | grep -qE 'PHRASE|PERSON|THING' || fail "no category under the phrase"
# The play area's green (attribute 2 of palette set 1) and the legend's text.
screen_colours | head -n 1 | grep -qF '48;2;0;162;0m' || fail "the top row is not the green play area"

# The wheel's rows (5 to 22, but for the hub's text on row 14) while it spins: F1 as the terminal sends it. The set-up and the
# start flash take a few seconds; F1 spins only once the turn menu waits.
wheel() { screen_colours | sed -n '5,13p;15,22p' | md5sum | cut -d' ' -f1; }
still="$(wheel)"
spun=0
for attempt in $(seq 1 20); do
  send F1
  seen="$work/wheel_states.txt"
  : >"$seen"
  for i in $(seq 1 12); do
    wheel >>"$seen"
    sleep 0.1
  done
  if [ "$(sort -u "$seen" | grep -vc "^$still\$")" -ge 3 ]; then
    spun=1
    break
  fi
  still="$(wheel)"
done
[ "$spun" -eq 1 ] || fail "the wheel's cells did not change while it spun"
[ ! -s "$work/stderr.txt" ] || fail "messages while playing: $(cat "$work/stderr.txt")"

# Whatever the wheel gave, a Z misses; then Esc and 5 is F5, which ends the game from the
# turn menu.
sleep 2
send z
shown=0
for attempt in $(seq 1 40); do
  send Escape 5
  if screen_text | grep -qF "rounds the standings are:"; then
    shown=1
    break
  fi
  sleep 0.5
done
[ "$shown" -eq 1 ] || fail "Esc then 5 did not end the game (no standings)"
screen_text | grep -qF "ANN Wins!!!" || fail "the standings name no winner"
send Space
wait_for "TOP TEN WHEELERS"
wait_for "Play again (y/n) ?"

# A terminal too small pauses the game on a notice, and it goes on when there is room.
tm resize-window -x 70 -y 20
wait_for "Please make the terminal at least 80 x 30 (it is 70 x 20)"
screen_text | grep -qF "TOP TEN" && fail "the top ten still shows in a terminal too small"
tm resize-window -x 80 -y 30
wait_for "TOP TEN WHEELERS"
wait_for "Play again (y/n) ?"

send n   # no second game
wait_for "Thank you for supporting SPINWORD"
send Space
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "the game ended with status $EXIT_STATUS"
[ ! -s "$work/stderr.txt" ] || fail "unexpected messages: $(cat "$work/stderr.txt")"
[ "$(stat -c %s "$work/CHAMP.DAT")" -eq 286 ] || fail "CHAMP.DAT is not 11 records of 26 bytes"
# The terminal's answers to the game's requests (one after each frame) were all read by the
# game: none is echoed into the terminal given back.
sleep 0.5
! screen_text | grep -qF '[?' || fail "an answer of the terminal reached the terminal given back: $(screen_text | grep -F '[?')"
echo "terminal_play: ok"

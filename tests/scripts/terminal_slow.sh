#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The terminal game over a line of 960 bytes a second (a link that passes its output on at
# that rate, in a tmux pane): frames come as often as the line carries them, the steps in
# between skipped, so the board shows in well under the time all of its frames would take
# (about 65 s), keys typed meanwhile are answered, and a spin's landing shows without
# waiting for every step of it.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/terminal_helpers.bash"
begin_terminal_test spinword-tty
command -v python3 >/dev/null 2>&1 || { echo "skipped: python3 is not installed"; exit 77; }
printf '%-20s%-40s' "PHRASE" "HELLO WORLD" "PERSON" "ALAN TURING" "THING" "A RED APPLE" >"$work/SPINWORD.DAT"
link="$SRC_DIR/tests/scripts/terminal_link.py"
passed() { tail -n 1 "$work/record.txt" | cut -d' ' -f2; }
# quiet SECONDS: waits until the line has carried nothing for a second, at most SECONDS.
quiet() {
  local last="" still=0 i
  for i in $(seq 1 $(($1 * 5))); do
    sleep 0.2
    if [ "$(passed)" = "$last" ]; then still=$((still + 1)); else still=0; last="$(passed)"; fi
    [ "$still" -lt 5 ] || return 0
  done
  return 1
}

tm -f /dev/null new-session -d -x 80 -y 30 -c "$work" \
  "python3 '$SRC_DIR/tests/scripts/terminal_link.py' --rate 960 --record record.txt -- \
     env SDL_AUDIODRIVER=none TERM=xterm-256color '$BUILD_DIR/bin/spinword-tty' 2>stderr.txt; echo \$? >status.txt; sleep 600"
tm set-option -g window-size manual
SECONDS=0
wait_for "Do you want instructions (Y/N)" 10
for key in n n 1 a n n Enter; do send "$key"; done
wait_for "Used Letters:" 40
wait_for "[F1]: Spin Wheel" 20
quiet 30 || fail "the line never went quiet on the board"
before="$(passed)"
send Escape 1
spin_start=$SECONDS
quiet 30 || fail "a spin kept the line busy for more than 30 s"
spun=$(($(passed) - before))
[ "$spun" -lt 30000 ] || fail "a spin sent $spun bytes over the slow line: no steps were skipped"
# The game still answers: F5 (Esc 5) at the turn menu ends the game, a letter prompt takes
# a Z; either way the screen moves on.
shown_before="$(screen_text | md5sum)"
send z
send Escape 5
for i in $(seq 1 100); do [ "$(screen_text | md5sum)" != "$shown_before" ] && break; sleep 0.2; done
[ "$(screen_text | md5sum)" != "$shown_before" ] || fail "no key was answered after the spin"
[ ! -s "$work/stderr.txt" ] || fail "messages: $(cat "$work/stderr.txt")"
echo "terminal_slow: ok (a spin $spun bytes over $((SECONDS - spin_start)) s)"

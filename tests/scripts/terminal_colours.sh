#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The wheel in the terminals of few colours (TERM=xterm, linux and screen, whose entries
# give 8 colours): its five wedge colours are five distinct terminal colours, so no two
# neighbouring wedges merge, and they move on when it spins.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/terminal_helpers.bash"
begin_terminal_test spinword-tty
printf '%-20s%-40s' "PHRASE" "HELLO WORLD" "PERSON" "ALAN TURING" >"$work/SPINWORD.DAT"

# The background colours of the wheel's rows (5 to 22), as tmux reports them, but for the
# black around the wheel and the play area's green.
wheel_backgrounds() {
  screen_colours | sed -n '5,22p' | grep -oE $'\e\\[[0-9;]*m' | tr -d '\033[m' | tr ';' '\n' |
    grep -E '^(4[0-7]|10[0-7])$' | grep -vE '^(40|42)$' | sort -u | tr '\n' ' '
}

for term in xterm linux screen; do
  start_in_pane spinword-tty 80 30 TERM=$term
  wait_for "Do you want instructions (Y/N)"
  for key in n n 1 a n n Enter; do send "$key"; done
  wait_for "[F1]: Spin Wheel" 15
  sleep 1
  shown="$(wheel_backgrounds)"
  [ "$(wc -w <<<"$shown")" -ge 5 ] || fail "TERM=$term: the wheel shows only the colours $shown"
  still="$(screen_colours | sed -n '5,13p' | md5sum)"
  moved=0
  for attempt in $(seq 1 20); do
    send Escape 1
    sleep 0.3
    if [ "$(screen_colours | sed -n '5,13p' | md5sum)" != "$still" ]; then moved=1; break; fi
  done
  [ "$moved" -eq 1 ] || fail "TERM=$term: the wheel's colours did not move on a spin"
  stop_server
done
echo "terminal_colours: ok"

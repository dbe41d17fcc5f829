#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The terminal game over a slow line: SPINWORD in a tmux pane through a link that carries
# RATE bytes a second (default 960), the keys of a new game typed ahead. Reports the seconds
# from the start to the board, the bytes that took, and the bytes and seconds of one spin
# (from F1 until the line goes quiet), each beside the same run at full speed.
#   bench/terminal_slow_link.sh BUILD_DIR [RATE]
set -euo pipefail
BUILD_DIR="$(cd "$1" && pwd)"
RATE="${2:-960}"
SRC_DIR="$(cd "$(dirname "$0")/.." && pwd)"
link="$SRC_DIR/tests/scripts/terminal_link.py"
work="$(mktemp -d)"
sock="$work/tmux.socket"
trap 'tmux -S "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
printf '%-20s%-40s' "PHRASE" "HELLO WORLD" "PERSON" "ALAN TURING" "THING" "A RED APPLE" >"$work/SPINWORD.DAT"

now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }
passed() { tail -n 1 "$work/record.txt" 2>/dev/null | cut -d' ' -f2; }
shows() { tmux -S "$sock" capture-pane -p | grep -qF -- "$1"; }

# run RATE LABEL
run() {
  local rate="$1" label="$2" start board_bytes board_s spin_start before last quiet
  rm -f "$work/record.txt"
  start="$(now)"
  tmux -S "$sock" -f /dev/null new-session -d -x 80 -y 30 -c "$work" \
    "python3 '$link' --rate $rate --record record.txt -- env SDL_AUDIODRIVER=none TERM=${TERM_UNDER_TEST:-xterm-256color} '$BUILD_DIR/bin/spinword-tty'; sleep 600"
  tmux -S "$sock" set-option -g window-size manual
  until shows "Do you want instructions"; do sleep 0.1; done
  for key in n n 1 a n n Enter; do tmux -S "$sock" send-keys "$key"; sleep 0.3; done
  until shows "Used Letters:"; do sleep 0.1; done
  board_s="$(since "$start")"
  # The start flash and the turn menu, then the line quiet.
  until shows "[F1]: Spin Wheel"; do sleep 0.2; done
  last=""; quiet=0
  while [ "$quiet" -lt 10 ]; do
    sleep 0.2
    if [ "$(passed)" = "$last" ]; then quiet=$((quiet + 1)); else quiet=0; last="$(passed)"; fi
  done
  board_bytes="$(passed)"
  before="$(passed)"
  spin_start="$(now)"
  tmux -S "$sock" send-keys Escape 1
  last=""; quiet=0
  while [ "$quiet" -lt 10 ]; do
    sleep 0.2
    if [ "$(passed)" = "$last" ]; then quiet=$((quiet + 1)); else quiet=0; last="$(passed)"; fi
  done
  echo "$label: start to board ${board_s} s, start to the board at rest ${board_bytes} B;" \
       "a spin $(($(passed) - before)) B over $(awk -v a="$spin_start" -v b="$(now)" 'BEGIN { printf "%.1f", b - a - 2 }') s"
  tmux -S "$sock" kill-server 2>/dev/null || true
  sleep 0.3
}

run 0 "full speed"
run "$RATE" "$RATE B/s"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Peak memory (the kernel's VmHWM) of the terminal game beside the least curses program
# (bench/terminal_floor.c, built here), each in a tmux pane of 80 x 30 without a sound
# device: the game after the set-up screens, the board and three spins; the floor after
# its five lines; and the floor linked with SDL as the game is (when SDL is built), which
# shows what loading SDL and the libraries it needs costs alone. Most of a peak is library
# pages mapped as they load, and how many depends on where the libraries land (the kernel maps
# a few neighbours of each page touched), so each figure is the median of several starts.
#   bench/terminal_memory.sh BUILD_DIR [STARTS]
set -euo pipefail
BUILD_DIR="$(cd "$1" && pwd)"
starts="${2:-5}"
SRC_DIR="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
sock="$work/tmux.socket"
trap 'tmux -S "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
printf '%-20s%-40s' "PHRASE" "HELLO WORLD" "PERSON" "ALAN TURING" "THING" "A RED APPLE" >"$work/SPINWORD.DAT"
cc -O2 -o "$work/floor" "$SRC_DIR/bench/terminal_floor.c" $(pkg-config --cflags --libs ncursesw)
with_sdl=0
if pkg-config --exists sdl2 && ldd "$BUILD_DIR/bin/spinword-tty" | grep -q libSDL2; then
  cc -O2 -o "$work/floor_sdl" "$SRC_DIR/bench/terminal_floor.c" $(pkg-config --cflags --libs ncursesw) \
    -Wl,--no-as-needed $(pkg-config --libs sdl2)
  with_sdl=1
fi
shows() { tmux -S "$sock" capture-pane -p | grep -qF -- "$1"; }
peak() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }
start() {
  rm -f "$work/pid.txt"
  tmux -S "$sock" -f /dev/null new-session -d -x 80 -y 30 -c "$work" \
    "bash -c '(echo \$BASHPID >pid.txt; exec env SDL_AUDIODRIVER=none AUDIODEV=/nonexistent $1)'; sleep 600"
  tmux -S "$sock" set-option -g window-size manual
  until [ -s "$work/pid.txt" ]; do sleep 0.05; done
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
floor_once() {
  start "'$1'"
  until shows "line 5 of the floor"; do sleep 0.1; done
  peak "$(cat "$work/pid.txt")"
  tmux -S "$sock" kill-server; sleep 0.3
}
game_once() {
  start "'$BUILD_DIR/bin/spinword-tty'"
  until shows "Do you want instructions"; do sleep 0.1; done
  for key in n n 1 a n n Enter; do tmux -S "$sock" send-keys "$key"; sleep 0.3; done
  until shows "[F1]: Spin Wheel"; do sleep 0.2; done
  for spin in 1 2 3; do sleep 3; tmux -S "$sock" send-keys Escape 1; done
  sleep 3
  peak "$(cat "$work/pid.txt")" >>"$work/game.txt"
  awk '{ print $6 }' "/proc/$(cat "$work/pid.txt")/maps" | grep -c -i -E 'libSDL2|libasound|libpulse' >>"$work/libs.txt" || true
  tmux -S "$sock" kill-server; sleep 0.3
}

: >"$work/floor.txt"; : >"$work/floor_sdl.txt"; : >"$work/game.txt"; : >"$work/libs.txt"
for n in $(seq "$starts"); do
  floor_once "$work/floor" >>"$work/floor.txt"
  [ "$with_sdl" -eq 0 ] || floor_once "$work/floor_sdl" >>"$work/floor_sdl.txt"
  game_once
done
floor_kb="$(median <"$work/floor.txt")"
floor_sdl_kb=0
[ "$with_sdl" -eq 0 ] || floor_sdl_kb="$(median <"$work/floor_sdl.txt")"
game_kb="$(median <"$work/game.txt")"
libs="$(sort -n "$work/libs.txt" | tail -1)"
range() { sort -n "$1" | awk 'NR == 1 { a = $1 } { b = $1 } END { printf "%.1f-%.1f", a / 1024, b / 1024 }'; }
awk -v g="$game_kb" -v f="$floor_kb" -v s="$floor_sdl_kb" -v l="$libs" -v n="$starts" \
  -v gr="$(range "$work/game.txt")" -v fr="$(range "$work/floor.txt")" 'BEGIN {
  printf "peak memory, median of %d starts: game %.1f MB (%s), floor %.1f MB (%s), %.2fx; audio library mappings in the game: %d\n",
    n, g / 1024, gr, f / 1024, fr, g / f, l
  if (s > 0) printf "the floor linked with SDL: %.1f MB (%.1f MB for the link alone)\n", s / 1024, (s - f) / 1024 }'

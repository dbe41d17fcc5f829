#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Peak memory (the kernel's VmHWM) of the terminal game beside the least curses program
# (bench/terminal_floor.c, built here), each in a tmux pane of 80 x 30 without a sound
# device: the game after the set-up screens, the board and three spins; the floor after
# its five lines; and the floor linked with SDL as the game is (when SDL is built), which
# shows what loading SDL and the libraries it needs costs alone.
#   bench/terminal_memory.sh BUILD_DIR
set -euo pipefail
BUILD_DIR="$(cd "$1" && pwd)"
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

start "'$work/floor'"
until shows "line 5 of the floor"; do sleep 0.1; done
floor_kb="$(peak "$(cat "$work/pid.txt")")"
tmux -S "$sock" kill-server; sleep 0.3
floor_sdl_kb=0
if [ "$with_sdl" -eq 1 ]; then
  start "'$work/floor_sdl'"
  until shows "line 5 of the floor"; do sleep 0.1; done
  floor_sdl_kb="$(peak "$(cat "$work/pid.txt")")"
  tmux -S "$sock" kill-server; sleep 0.3
fi

start "'$BUILD_DIR/bin/spinword-tty'"
until shows "Do you want instructions"; do sleep 0.1; done
for key in n n 1 a n n Enter; do tmux -S "$sock" send-keys "$key"; sleep 0.3; done
until shows "[F1]: Spin Wheel"; do sleep 0.2; done
for spin in 1 2 3; do sleep 3; tmux -S "$sock" send-keys Escape 1; done
sleep 3
game_kb="$(peak "$(cat "$work/pid.txt")")"
libs="$(awk '{ print $6 }' "/proc/$(cat "$work/pid.txt")/maps" | grep -c -i -E 'libSDL2|libasound|libpulse' || true)"
awk -v g="$game_kb" -v f="$floor_kb" -v s="$floor_sdl_kb" -v l="$libs" 'BEGIN {
  printf "peak memory: game %.1f MB, floor %.1f MB, %.2fx; audio library mappings in the game: %d\n", g / 1024, f / 1024, g / f, l
  if (s > 0) printf "the floor linked with SDL: %.1f MB (%.1f MB for the link alone)\n", s / 1024, (s - f) / 1024 }'

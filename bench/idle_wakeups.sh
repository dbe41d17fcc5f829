#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How often SPINWORD wakes while it waits for a key, against the least SDL program that
# sleeps in SDL_WaitEvent (bin/sdl_window_floor), both under one virtual X screen in the same
# run: the wake-ups (voluntary context switches of all threads) per second and the CPU share
# over SECONDS, then (with strace) the sleeps of the event loop that ended (SDL's waits on the
# X connection, the only poll asking for POLLPRI; the X server's replies to a frame sent are
# the other voluntary switches), at the first question (text, a blinking cursor) and at the turn menu
# (graphics, no cursor). Budgets: 5 wake-ups a second with a blinking cursor, none without,
# and the CPU within 0.05 percentage points of the floor's.
#   bash bench/idle_wakeups.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$(cd "${1:-$here/build}" && pwd)"
SECONDS_TO_WAIT="${2:-10}"
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "needs $tool"; exit 77; }
done
for program in spinword sdl_window_floor; do
  [ -x "$BUILD_DIR/bin/$program" ] || { echo "no $BUILD_DIR/bin/$program"; exit 77; }
done
if [ -z "${SW_UNDER_XVFB:-}" ]; then
  SW_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$BUILD_DIR" "$SECONDS_TO_WAIT"
fi

work="$(mktemp -d)"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
cp "$BUILD_DIR/data/SPINWORD.DAT" "$work/"

# Voluntary context switches of all threads, and CPU nanoseconds run (all threads).
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n + 0}'; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%.0f", n}'; }

# The event loop's sleeps that ended, per second over SECONDS ("-" without strace).
loop_wakes() {
  command -v strace >/dev/null || { echo "-"; return; }
  timeout "$SECONDS_TO_WAIT" strace -f -qq -e trace=poll,ppoll -p "$1" 2>&1 |
    awk -v s="$SECONDS_TO_WAIT" '/POLLPRI/ && !/resumed/ {n++} END {printf "%.1f", n / s}'
}

# Measures both programs side by side over the same seconds; prints one line each.
measure() {
  local what="$1" game="$2" floor="$3" s0 f0 c0 d0 t0 s1 f1 c1 d1 t1
  s0="$(switches "$game")"; f0="$(switches "$floor")"; c0="$(cpu_ns "$game")"; d0="$(cpu_ns "$floor")"
  t0="$(date +%s.%N)"
  sleep "$SECONDS_TO_WAIT"
  s1="$(switches "$game")"; f1="$(switches "$floor")"; c1="$(cpu_ns "$game")"; d1="$(cpu_ns "$floor")"
  t1="$(date +%s.%N)"
  awk -v what="$what" -v s="$((s1 - s0))" -v f="$((f1 - f0))" -v c="$((c1 - c0))" -v d="$((d1 - d0))" \
      -v hz=1e9 -v t0="$t0" -v t1="$t1" 'BEGIN {
    wall = t1 - t0
    printf "%-34s %5.1f wake-ups/s, CPU %.4f%%   floor: %5.1f wake-ups/s, CPU %.4f%%   CPU above the floor %+.4f points\n",
      what, s / wall, 100 * c / hz / wall, f / wall, 100 * d / hz / wall, 100 * (c - d) / hz / wall
  }'
}

(cd "$work" && exec "$BUILD_DIR/bin/sdl_window_floor" FLOOR >/dev/null 2>&1) &
floor=$!
pids+=("$floor")
(cd "$work" && SDL_AUDIODRIVER=dummy exec "$BUILD_DIR/bin/spinword" >/dev/null 2>&1) &
game=$!
pids+=("$game")
window="$(timeout 10 xdotool search --sync --name '^SPINWORD$' | head -n 1)"
timeout 10 xdotool search --sync --name '^FLOOR$' >/dev/null
sleep 1  # past the start-up
measure "first question (blinking cursor)" "$game" "$floor"
echo "  the event loop's sleeps ended: $(loop_wakes "$game")/s (floor $(loop_wakes "$floor")/s)"
# On to the turn menu: no instructions, no sound, one player.
for key in n n 1 a Return; do xdotool key --window "$window" "$key"; sleep 0.3; done
sleep 8  # the set-up, its pause and the start flash
measure "turn menu (no cursor)" "$game" "$floor"
echo "  the event loop's sleeps ended: $(loop_wakes "$game")/s (floor $(loop_wakes "$floor")/s)"
xdotool key --window "$window" F1  # a spin shows the turn menu was reached

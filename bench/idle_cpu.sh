#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures what SPINWORD costs while it waits for a key: the CPU time (user + system, all
# threads) it uses in 10 s at the first question, under a virtual X screen. The budget is
# 1% of one core.
#   bash bench/idle_cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$(cd "${1:-$here/build}" && pwd)"
SECONDS_TO_WAIT="${2:-10}"
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "needs $tool"; exit 77; }
done
if [ -z "${SW_UNDER_XVFB:-}" ]; then
  SW_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$BUILD_DIR" "$SECONDS_TO_WAIT"
fi

work="$(mktemp -d)"
trap 'kill "${pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$BUILD_DIR/data/SPINWORD.DAT" "$work/"
(cd "$work" && SDL_AUDIODRIVER=dummy exec "$BUILD_DIR/bin/spinword" >/dev/null 2>&1) &
pid=$!
timeout 10 xdotool search --sync --name '^SPINWORD$' >/dev/null || { echo "no window"; exit 1; }
sleep 1  # past the start-up

cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz="$(getconf CLK_TCK)"
before="$(cpu_ticks)"
start="$(date +%s.%N)"
sleep "$SECONDS_TO_WAIT"
after="$(cpu_ticks)"
end="$(date +%s.%N)"
awk -v t="$((after - before))" -v hz="$hz" -v s0="$start" -v s1="$end" 'BEGIN {
  cpu = t / hz; wall = s1 - s0; share = 100 * cpu / wall
  printf "idle at the first question: %.2f s of CPU in %.1f s = %.2f%% of one core (budget 1%%)\n", cpu, wall, share
  exit share <= 1 ? 0 : 1
}'

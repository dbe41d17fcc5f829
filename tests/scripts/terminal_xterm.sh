#!/usr/bin/env bash
# SPINWORD in a real terminal: xterm (24-bit colour, DejaVu Sans Mono) on a virtual X
# screen. A screenshot of the board shows the wheel in its five wedge colours and the green
# play area; a second one, after a spin has begun, shows the wedge colours moved on.
#   The screenshots stay in $SW_XTERM_SHOTS when that is set (to be looked at).
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/terminal_helpers.bash"
for tool in xvfb-run xterm xdotool import convert compare; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x "$BUILD_DIR/bin/spinword-tty" ] || { echo "skipped: this build has no terminal programs (no ncursesw)"; exit 77; }
if [ -z "${SW_UNDER_XVFB:-}" ]; then
  SW_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
work="$(mktemp -d)"
trap 'status=$?; kill "${XTERM_PID:-0}" 2>/dev/null || true
      if [ "$status" -eq 0 ]; then rm -rf "$work"; else echo "screenshots kept in $work" >&2; fi' EXIT
printf '%-20s%-40s' "PHRASE" "HELLO WORLD" "PERSON" "ALAN TURING" "THING" "A RED APPLE" >"$work/SPINWORD.DAT"

(cd "$work" && exec xterm -geometry 80x30+0+0 -fa 'DejaVu Sans Mono' -fs 11 -u8 -title spinword-tty \
  -e env TERM=xterm-256color COLORTERM=truecolor SDL_AUDIODRIVER=none "$BUILD_DIR/bin/spinword-tty") &
XTERM_PID=$!
window="$(timeout 10 xdotool search --sync --name '^spinword-tty$' | head -n 1)" || true
[ -n "$window" ] || fail "no xterm window appeared"
xdotool mousemove 100 100   # keys go to the window under the pointer: there is no window manager
sleep 1.5
press() {
  xdotool key --delay 40 "$@"
  sleep 0.3
}
press n n 1 a n n Return
sleep 7   # the set-up screen, its pause and the start flash

# How many pixels of the shot hold the colour (exactly: 24-bit colour is shown as sent).
count_of() { convert "$1" -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" -format '%[fx:int(mean*w*h)]' info:; }

import -window "$window" "$work/board.png"
# The five wedge colours of palette set 1, and the play area's green.
for colour in 182,182,0 0,0,162 162,0,0 162,0,162 162,121,0 0,162,0; do
  n="$(count_of "$work/board.png" "$colour")"
  [ "$n" -gt 500 ] || fail "the board shows only $n pixels of rgb($colour)"
done
# A spin: F1 as xterm sends it.
press F1
sleep 0.4
import -window "$window" "$work/spinning.png"
changed="$(compare -metric AE "$work/board.png" "$work/spinning.png" null: 2>&1 || true)"
[ "${changed%% *}" -gt 5000 ] 2>/dev/null || fail "the wheel did not change while it spun ($changed pixels)"
if [ -n "${SW_XTERM_SHOTS:-}" ]; then
  mkdir -p "$SW_XTERM_SHOTS"
  cp "$work/board.png" "$work/spinning.png" "$SW_XTERM_SHOTS/"
fi
echo "terminal_xterm: ok"

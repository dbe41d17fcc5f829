#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPINWORD in a real terminal: xterm (24-bit colour, DejaVu Sans Mono) on a virtual X
# screen. A screenshot of the board shows the wheel in its five wedge colours and the green
# play area; a later one, after a spin has begun, shows the wedge colours moved on.
#   The screenshots stay in $SW_XTERM_SHOTS when that is set (to be looked at).
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/window_helpers.bash"
need_window_tools
command -v xterm >/dev/null 2>&1 || { echo "skipped: xterm is not installed"; exit 77; }
[ -x "$BUILD_DIR/bin/spinword-tty" ] || { echo "skipped: this build has no terminal programs"; exit 77; }
under_xvfb
work="$(mktemp -d)"
at_exit 'if [ "$exit_status" -eq 0 ]; then rm -rf "$work"; else echo "screenshots kept in $work" >&2; fi'
at_exit '[ -z "${XTERM_PID:-}" ] || kill "$XTERM_PID" 2>/dev/null'
printf '%-20s%-40s' "PHRASE" "HELLO WORLD" "PERSON" "ALAN TURING" "THING" "A RED APPLE" >"$work/SPINWORD.DAT"

(cd "$work" && exec xterm -geometry 80x30+0+0 -fa 'DejaVu Sans Mono' -fs 11 -u8 -title spinword-tty \
  -e env TERM=xterm-256color COLORTERM=truecolor SDL_AUDIODRIVER=none "$BUILD_DIR/bin/spinword-tty") &
XTERM_PID=$!
await_window spinword-tty

# How many pixels of the shot hold the colour (exactly: 24-bit colour is shown as sent).
count_of() { convert "$1" -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" -format '%[fx:int(mean*w*h)]' info:; }
shot() { import -window "$WINDOW" "$1"; }

# The title screen is up (more than the blank terminal's colours) before any key is typed.
deadline=$((SECONDS + 20))
until shot "$work/title.png" && [ "$(identify -format '%k' "$work/title.png")" -gt 2 ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the title screen never showed"
  sleep 0.1
done
keys n n 1 a n n Return

# The board: the five wedge colours of palette set 1, and the play area's green, once the
# set-up screen, its pause and the start flash are over.
colours=(182,182,0 0,0,162 162,0,0 162,0,162 162,121,0 0,162,0)
board_shown() {
  local colour n
  shot "$work/board.png"
  for colour in "${colours[@]}"; do
    n="$(count_of "$work/board.png" "$colour")"
    [ "$n" -gt 500 ] || { missing="rgb($colour) on only $n pixels"; return 1; }
  done
}
deadline=$((SECONDS + 30))
missing=""
until board_shown; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the board never showed the wheel's colours ($missing)"
  sleep 0.2
done
# The start flash is over once two shots in a row are the same: the game waits for the turn's key.
deadline=$((SECONDS + 20))
shot "$work/board-again.png"
until [ "$(differing "$work/board.png" "$work/board-again.png")" = 0 ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the board never came to rest"
  sleep 0.3
  mv "$work/board-again.png" "$work/board.png"
  shot "$work/board-again.png"
done

# A spin: F1 as xterm sends it. The wedge colours move on.
keys F1
deadline=$((SECONDS + 10))
changed=0
until [ "$changed" -gt 5000 ] 2>/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the wheel did not change while it spun ($changed pixels)"
  sleep 0.05
  shot "$work/spinning.png"
  changed="$(differing "$work/board.png" "$work/spinning.png")"
done
if [ -n "${SW_XTERM_SHOTS:-}" ]; then
  mkdir -p "$SW_XTERM_SHOTS"
  cp "$work/board.png" "$work/spinning.png" "$SW_XTERM_SHOTS/"
fi
echo "terminal_xterm: ok"

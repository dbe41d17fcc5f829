#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A window destroyed by another program (not asked to close) ends the game as closing it
# does: at once, with status 0 and not a word (no X error), at a question and in the middle
# of a spin with its clicks and palette changes.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/window_helpers.bash"
begin_window_test spinword
one_puzzle_file spinword
driver_session spinword "$work/driver" "$(first_turn_lines spinword A)
png $work/driver/menu.png"

# destroy_window: another X client destroys the program's window.
destroy_window() {
  python3 - "$WINDOW" <<'PY'
import ctypes, os, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(os.environ["DISPLAY"].encode())
x.XDestroyWindow(d, int(sys.argv[1]))
x.XSync(d, 0)
x.XCloseDisplay(d)
PY
}

# ends_quietly WHAT: destroys the window now; the program must end as on a close request.
ends_quietly() {
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "$1: the program ended before its window was destroyed"
  destroy_window
  wait_exit 2
  [ "$EXIT_STATUS" -eq 0 ] || fail "$1: the program ended with status $EXIT_STATUS: $(cat "$work/window/stderr.txt")"
  no_messages "$work/window/stderr.txt"
}

start_program spinword "$work/window"
ends_quietly "at the first question"

start_program spinword "$work/window"
keys_to_first_turn spinword A
until_picture 30 "$work/driver/menu.png" "$work/menu.png"
keys F1
sleep 0.3  # into the spin
ends_quietly "in a spin"
echo "window_destroyed: ok"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPINWORD in a real window without its puzzle file: the game ends with its message and a
# failure status, and the window stays up with the message until a key is pressed, so the
# player can read it. No file is made.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/window_helpers.bash"
begin_window_test spinword

driver_session spinword "$work/driver" "run
text N
run
text N
run
text 1
key Enter
run
png $work/driver/message.png"
driver_status="$(sed -n 's/^exited //p' "$work/driver/driver.txt" | head -n 1)"
[ -n "$driver_status" ] && [ "$driver_status" -ne 0 ] || fail "the headless game did not end with a failure status"

start_program spinword "$work/window"
keys n n 1 Return
# The set-up screen comes first and pauses 3 s; then the puzzle file is looked for.
until_picture 15 "$work/driver/message.png" "$work/message.png"
# Nothing may end the program now but a key: it is still there a second later.
sleep 1
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the window did not wait for a key"

keys space
wait_exit 3
[ "$EXIT_STATUS" -eq "$driver_status" ] || fail "the program ended with status $EXIT_STATUS, not $driver_status"
[ "$(ls "$work/window" | sort | tr '\n' ' ')" = "stderr.txt stdout.txt " ] ||
  fail "files were made: $(ls "$work/window")"
echo "window_missing_file: ok"

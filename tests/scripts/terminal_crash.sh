#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A terminal program that dies of a fatal signal gives the terminal back first: its modes
# as they were before the game (not raw, echo on), the normal screen instead of the game's,
# and the signal's own death (status 128 + the signal) after that.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/terminal_helpers.bash"
begin_terminal_test spinword-tty
printf '%-20s%-40s' "PHRASE" "HELLO WORLD" >"$work/SPINWORD.DAT"

# A sanitized build leaves these signals to the program (the sanitizer would report them as
# its own failure, with a status of its own).
asan_options="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0:handle_sigbus=0:handle_sigfpe=0"
for signal in SEGV ABRT BUS FPE; do
  rm -f "$work/status.txt" "$work/pid.txt" "$work/before.txt" "$work/after.txt"
  # The program's pid is that of the subshell that becomes it; no core file is written.
  tm -f /dev/null new-session -d -x 80 -y 30 -c "$work" "bash -c '
    ulimit -c 0; stty -g >before.txt
    (echo \$BASHPID >pid.txt; exec env SDL_AUDIODRIVER=none TERM=screen-256color ASAN_OPTIONS=$asan_options \"$BUILD_DIR/bin/spinword-tty\" 2>stderr.txt)
    echo \$? >status.txt; stty -g >after.txt; sleep 600'"
  tm set-option -g window-size manual
  wait_for "Do you want instructions (Y/N)"
  [ "$(tm display-message -p '#{alternate_on}')" = 1 ] || fail "SIG$signal: the game is not on the alternate screen"
  kill -s "$signal" "$(cat "$work/pid.txt")"
  wait_exit 5
  want=$((128 + $(kill -l "$signal")))
  [ "$EXIT_STATUS" -eq "$want" ] || fail "SIG$signal: the program ended with status $EXIT_STATUS, not $want"
  for i in $(seq 1 50); do [ -s "$work/after.txt" ] && break; sleep 0.1; done
  [ "$(cat "$work/after.txt")" = "$(cat "$work/before.txt")" ] ||
    fail "SIG$signal: the terminal's modes were not given back: $(cat "$work/after.txt") (before: $(cat "$work/before.txt"))"
  [ "$(tm display-message -p '#{alternate_on}')" = 0 ] || fail "SIG$signal: the terminal was left on the game's screen"
  stop_server
done
echo "terminal_crash: ok"

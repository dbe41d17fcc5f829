#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A terminal game never hangs:
#  - Ctrl+S is a key like others (the output goes on: the next key is answered, a resize
#    repaints), and SIGTERM then ends the program within a second with the terminal's modes
#    as they were before the game;
#  - a terminal that stopped reading (a link that carries almost nothing, so the program's
#    output backs up) does not keep SIGTERM, SIGINT or SIGHUP from ending it within a second;
#  - a terminal that goes away without a hang-up signal (the other end of a pty that is not
#    the program's controlling terminal, closed) ends it within a second, as a hang-up does.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/terminal_helpers.bash"
begin_terminal_test spinword-tty
command -v python3 >/dev/null 2>&1 || { echo "skipped: python3 is not installed"; exit 77; }
printf '%-20s%-40s' "PHRASE" "HELLO WORLD" "PERSON" "ALAN TURING" >"$work/SPINWORD.DAT"
link="$SRC_DIR/tests/scripts/terminal_link.py"

now() { date +%s.%N; }
# ended_within FILE SECONDS: FILE (an exit status) appears within SECONDS; sets ENDED_AFTER.
ended_within() {
  local start end
  start="$(now)"
  while [ ! -s "$1" ]; do
    end="$(now)"
    if awk -v a="$start" -v b="$end" -v s="$2" 'BEGIN { exit !(b - a > s) }'; then return 1; fi
    sleep 0.02
  done
  ENDED_AFTER="$(awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }')"
}

# ---- Ctrl+S, a key, a resize, then SIGTERM (in tmux, the game's controlling terminal).
tm -f /dev/null new-session -d -x 80 -y 30 -c "$work" "bash -c '
  stty -g >before.txt
  (echo \$BASHPID >pid.txt; exec env SDL_AUDIODRIVER=none TERM=screen-256color \"$BUILD_DIR/bin/spinword-tty\" 2>stderr.txt)
  echo \$? >status.txt; stty -g >after.txt; sleep 600'"
tm set-option -g window-size manual
wait_for "Do you want instructions (Y/N)"
send C-s
send n
wait_for "Do you want to edit"
send C-q
tm resize-window -x 90 -y 32
sleep 0.3
screen_text | grep -qF "Do you want to edit" || fail "the screen was not painted again after a resize"
kill -TERM "$(cat "$work/pid.txt")"
ended_within "$work/status.txt" 1 || fail "SIGTERM after Ctrl+S: the program did not end within a second"
[ -z "${SW_FIGURES:-}" ] || echo "figure: SIGTERM after Ctrl+S: ended after $ENDED_AFTER s"
for i in $(seq 1 50); do [ -s "$work/after.txt" ] && break; sleep 0.1; done
[ "$(cat "$work/after.txt")" = "$(cat "$work/before.txt")" ] ||
  fail "after Ctrl+S: the terminal's modes were not given back: $(cat "$work/after.txt") (before: $(cat "$work/before.txt"))"
stop_server

# ---- A terminal that stopped reading: each stop signal still ends the game.
# The link passes on 20 bytes a second: the set-up screens and the board (tens of kilobytes
# in 24-bit colour) fill the pty and the program's output backs up.
for signal in TERM INT HUP; do
  rm -f "$work/status.txt" "$work/pid.txt" "$work/link.txt" "$work/record.txt"
  tm -f /dev/null new-session -d -x 80 -y 30 -c "$work" \
    "python3 '$link' --rate 20 --pid pid.txt --status link.txt --record record.txt -- \
       env SDL_AUDIODRIVER=none COLORTERM=truecolor '$BUILD_DIR/bin/spinword-tty' 2>stderr.txt; echo \$? >status.txt; sleep 600"
  tm set-option -g window-size manual
  for i in $(seq 1 50); do [ -s "$work/pid.txt" ] && break; sleep 0.1; done
  # Keys typed ahead: no instructions, no editing, one player named ANN; then spins.
  sleep 1
  for key in n n 1 a n n Enter; do send "$key"; done
  sleep 6
  for key in Escape 1 Escape 1; do send "$key"; done
  sleep 2
  passed="$(tail -n 1 "$work/record.txt" | cut -d' ' -f2)"
  [ "${passed:-0}" -lt 4000 ] || fail "SIG$signal: the slow link carried $passed bytes; it is not slow"
  read -r pid _ <"$work/pid.txt"
  kill -s "$signal" "$pid"
  ended_within "$work/link.txt" 1 || fail "SIG$signal with the output backed up: the program did not end within a second"
  [ -z "${SW_FIGURES:-}" ] || echo "figure: SIG$signal with the output backed up ($passed bytes through): ended after $ENDED_AFTER s"
  stop_server
done

# ---- The terminal gone without a hang-up signal.
rm -f "$work/status.txt" "$work/pid.txt" "$work/link.txt"
tm -f /dev/null new-session -d -x 80 -y 30 -c "$work" \
  "python3 '$link' --pid pid.txt --status link.txt -- \
     env SDL_AUDIODRIVER=none '$BUILD_DIR/bin/spinword-tty' 2>stderr.txt; echo \$? >status.txt; sleep 600"
tm set-option -g window-size manual
wait_for "Do you want instructions (Y/N)"
read -r pid link_pid <"$work/pid.txt"
kill -USR1 "$link_pid"
ended_within "$work/link.txt" 2 || fail "the terminal went away and the program did not end"
read -r _ after <"$work/link.txt"
awk -v s="$after" 'BEGIN { exit !(s <= 1.0) }' || fail "the terminal went away and the program took $after s to end"
[ -z "${SW_FIGURES:-}" ] || echo "figure: terminal gone without a hang-up signal: ended after $after s"
! kill -0 "$pid" 2>/dev/null || fail "the program still runs after its terminal went away"
echo "terminal_hang: ok"

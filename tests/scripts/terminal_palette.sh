#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The terminal's own palette, in a real xterm on a virtual X screen: the game finds that the
# terminal takes palette changes (it answers the query), draws in palette colour numbers
# with no 24-bit colours even where they are offered, turns the wheel by palette changes,
# and gives every palette entry back as it was, whether it ends on SIGTERM or dies of a
# crash, and while it is suspended (and it sets it again when it goes on). With
# --palette off it neither asks nor changes the palette.
#   The bytes of a spin on this terminal are reported (SW_FIGURES=1) for the performance
#   record.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/window_helpers.bash"
need_window_tools
command -v xterm >/dev/null 2>&1 || { echo "skipped: xterm is not installed"; exit 77; }
[ -x "$BUILD_DIR/bin/spinword-tty" ] || { echo "skipped: this build has no terminal programs"; exit 77; }
under_xvfb
work="$(mktemp -d)"
at_exit 'if [ "$exit_status" -eq 0 ]; then rm -rf "$work"; else echo "files kept in $work" >&2; fi'
at_exit '[ -z "${XTERM_PID:-}" ] || kill "$XTERM_PID" 2>/dev/null'
printf '%-20s%-40s' "PHRASE" "HELLO WORLD" "PERSON" "ALAN TURING" "THING" "A RED APPLE" >"$work/SPINWORD.DAT"
link="$SRC_DIR/tests/scripts/terminal_link.py"

# play END [OPTION...]: the game in an xterm through a recording link, to the board and a
# spin, then ended by the signal END; the palette is asked for before and after.
play() {
  local end="$1" i
  shift
  rm -f "$work"/{before,after,pid,out,record,link,suspended,resumed}.txt
  (cd "$work" && exec xterm -geometry 80x30+0+0 -fa 'DejaVu Sans Mono' -fs 11 -u8 -title spinword-tty -e bash -c "
    set -m  # each command a job of its own, as in a shell at a prompt (so SIGTSTP stops the game)
    python3 '$link' --query-palette before.txt
    ulimit -c 0
    python3 '$link' --job --pid pid.txt --copy out.txt --record record.txt --status link.txt --palette asked.txt -- \
      env TERM=xterm-256color COLORTERM=truecolor SDL_AUDIODRIVER=none '$BUILD_DIR/bin/spinword-tty' $* 2>stderr.txt
    python3 '$link' --query-palette after.txt
    sleep 60") &
  XTERM_PID=$!
  await_window spinword-tty
  for i in $(seq 1 100); do [ -s "$work/record.txt" ] && break; sleep 0.1; done
  sleep 1
  keys n n 1 a n n Return
  for i in $(seq 1 150); do grep -qF 'Used Letters' "$work/out.txt" 2>/dev/null && break; sleep 0.1; done
  sleep 5  # the start flash
  spin_from="$(tail -n 1 "$work/record.txt" | cut -d' ' -f2)"
  keys F1
  sleep 4
  spin_to="$(tail -n 1 "$work/record.txt" | cut -d' ' -f2)"
  [ "$spin_to" -gt "$spin_from" ] || fail "SIG$end $*: the wheel did not turn"
  read -r pid link_pid <"$work/pid.txt"
  if [ "$end" = TSTP ]; then
    # Suspended: the terminal's palette is its own again; continued: the game's once more.
    kill -TSTP "$pid"
    sleep 1
    ask_palette "$work/suspended.txt"
    kill -CONT "$pid"
    sleep 1
    ask_palette "$work/resumed.txt"
    end=TERM
  fi
  kill -s "$end" "$pid"
  for i in $(seq 1 100); do [ -e "$work/after.txt" ] && break; sleep 0.1; done
  [ -e "$work/after.txt" ] || fail "SIG$end: the game did not end"
  kill "$XTERM_PID" 2>/dev/null || true
  wait "$XTERM_PID" 2>/dev/null || true
  XTERM_PID=""
}

# ask_palette FILE: the link asks the terminal for its palette while the game runs.
ask_palette() {
  rm -f "$work/asked.txt"
  kill -USR2 "$link_pid"
  for i in $(seq 1 50); do [ -s "$work/asked.txt" ] && break; sleep 0.1; done
  [ -s "$work/asked.txt" ] || fail "the terminal did not answer the link's palette query"
  mv "$work/asked.txt" "$1"
}

for end in TERM SEGV TSTP; do
  play "$end"
  if [ -e "$work/suspended.txt" ]; then
    cmp -s "$work/before.txt" "$work/suspended.txt" ||
      fail "suspended: the palette was not given back: $(diff "$work/before.txt" "$work/suspended.txt" | head -n 4)"
    ! cmp -s "$work/before.txt" "$work/resumed.txt" || fail "continued: the game did not set the palette again"
  fi
  [ "$(wc -l <"$work/before.txt")" -eq 16 ] || fail "xterm did not report its palette"
  grep -qF $'\e]4;' "$work/out.txt" || fail "SIG$end: the game did not set the terminal's palette"
  ! grep -qF '38;2;' "$work/out.txt" || fail "SIG$end: 24-bit colours sent though the palette is set"
  cmp -s "$work/before.txt" "$work/after.txt" ||
    fail "SIG$end: the palette was not given back: $(diff "$work/before.txt" "$work/after.txt" | head -n 4)"
  spin_bytes=$((spin_to - spin_from))
  [ "$spin_bytes" -le 4096 ] || fail "SIG$end: a spin and its landing took $spin_bytes bytes"
  [ -z "${SW_FIGURES:-}" ] || echo "figure: xterm, own palette: a spin and its landing $spin_bytes bytes"
done

play TERM --palette off
! grep -qF $'\e]4' "$work/out.txt" || fail "--palette off: the game asked for or set the palette"
grep -qF '38;2;' "$work/out.txt" || fail "--palette off: the 24-bit colours are not used"
cmp -s "$work/before.txt" "$work/after.txt" || fail "--palette off: the palette changed"
[ -z "${SW_FIGURES:-}" ] || echo "figure: xterm, 24-bit colours: a spin and its landing $((spin_to - spin_from)) bytes"
echo "terminal_palette: ok"

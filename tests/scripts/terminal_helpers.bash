# SPDX-License-Identifier: MIT
# Shared by the terminal tests (sourced, not run): the terminal programs played in a tmux
# pane of their own server, keys sent to it and its screen read back with colours.
#   SRC_DIR BUILD_DIR come from the caller's arguments.

trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# begin_terminal_test PROGRAM: skips when tmux or the program is missing; makes the work
# folder $work, removed at the end unless the test failed.
begin_terminal_test() {
  command -v tmux >/dev/null 2>&1 || { echo "skipped: tmux is not installed"; exit 77; }
  [ -x "$BUILD_DIR/bin/$1" ] || { echo "skipped: this build has no terminal programs (no ncursesw)"; exit 77; }
  work="$(mktemp -d)"
  TMUX_SOCKET="$work/tmux.socket"
  trap 'status=$?; tmux -S "$TMUX_SOCKET" kill-server 2>/dev/null || true
        if [ "$status" -eq 0 ]; then rm -rf "$work"; else echo "screens and files kept in $work" >&2; fi' EXIT
}

tm() { tmux -S "$TMUX_SOCKET" "$@"; }

# stop_server: ends the tmux server; the next pane starts a server of its own on a new socket,
# so it never reaches the old one while that is still going away.
stop_server() {
  tm kill-server 2>/dev/null || true
  servers_started=$((${servers_started:-0} + 1))
  TMUX_SOCKET="$work/tmux.$servers_started.socket"
}

# start_in_pane PROGRAM COLS ROWS [VAR=VALUE...] [-- ARG...]: runs the program in $work in a
# detached pane of that size; its exit status lands in $work/status.txt, its standard error in
# $work/stderr.txt. No sound device: the tones are silent and the bell is the terminal's.
start_in_pane() {
  local program="$1" cols="$2" rows="$3" vars=() args="" arg
  shift 3
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do vars+=("$1"); shift; done
  [ $# -eq 0 ] || shift
  for arg in "$@"; do args+=" '$arg'"; done
  tm -f /dev/null new-session -d -x "$cols" -y "$rows" -c "$work" \
    "env SDL_AUDIODRIVER=none ${vars[*]} '$BUILD_DIR/bin/$program'$args 2>'$work/stderr.txt'; echo \$? >'$work/status.txt'; sleep 600"
  tm set-option -g window-size manual
}

screen_text() { tm capture-pane -p; }
screen_colours() { tm capture-pane -p -e; }

# wait_for TEXT [SECONDS]: until the pane shows TEXT.
wait_for() {
  local text="$1" i
  for i in $(seq 1 $((${2:-10} * 10))); do
    screen_text | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  screen_text >"$work/last_screen.txt"
  fail "the screen never showed \"$text\" (last screen in $work/last_screen.txt)"
}

send() {
  tm send-keys "$@"
  sleep 0.2
}

# wait_exit SECONDS: until the program has ended; sets EXIT_STATUS.
wait_exit() {
  local i
  for i in $(seq 1 $(($1 * 10))); do
    if [ -s "$work/status.txt" ]; then
      EXIT_STATUS="$(cat "$work/status.txt")"
      return 0
    fi
    sleep 0.1
  done
  fail "the program did not end within $1 s"
}

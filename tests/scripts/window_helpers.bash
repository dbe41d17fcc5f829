# SPDX-License-Identifier: MIT
# Shared by the window tests (sourced, not run): a virtual X screen, the program's window,
# keys typed into it, and pictures of it.
#   SRC_DIR BUILD_DIR come from the caller's arguments.

# Skips (exit 77) when the tools of a window test are missing.
need_window_tools() {
  local tool
  for tool in Xvfb xdotool import convert compare identify python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
  done
}

# at_exit COMMAND: runs COMMAND when the script ends (the latest first); $exit_status holds
# the script's status.
exit_actions=()
at_exit() {
  exit_actions=("$1" "${exit_actions[@]}")
}
run_exit_actions() {
  exit_status=$?
  local action
  for action in "${exit_actions[@]}"; do
    eval "$action" || true
  done
  exit "$exit_status"
}
trap run_exit_actions EXIT

# under_xvfb: gives the script its own virtual X screen (DISPLAY), gone when it ends. The
# server picks a free display itself (-displayfd) and says which once it takes clients.
under_xvfb() {
  XVFB_DIR="$(mktemp -d)"
  mkfifo "$XVFB_DIR/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$XVFB_DIR/display" \
    >"$XVFB_DIR/xvfb.log" 2>&1 &
  XVFB_PID=$!
  at_exit 'kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; rm -rf "$XVFB_DIR"'
  local number=""
  read -r -t 30 number <"$XVFB_DIR/display" || true
  [ -n "$number" ] || fail "Xvfb did not start: $(tail -n 3 "$XVFB_DIR/xvfb.log")"
  export DISPLAY=":$number"
}

# begin_window_test PROGRAM: the common start of a window test. Skips when the tools or the
# program are missing, gives the test its own virtual X screen, and makes the work folder
# $work with window/ and driver/ in it; it is removed at the end unless the test failed,
# when its pictures and files stay to be looked at.
begin_window_test() {
  local program="$1"
  need_window_tools
  [ -x "$BUILD_DIR/bin/$program" ] || { echo "skipped: this build has no window programs"; exit 77; }
  under_xvfb
  work="$(mktemp -d)"
  at_exit 'if [ "$exit_status" -eq 0 ]; then rm -rf "$work"; else echo "pictures and files kept in $work" >&2; fi'
  at_exit '[ -z "${PROGRAM_PID:-}" ] || kill "$PROGRAM_PID" 2>/dev/null'
  mkdir "$work/window" "$work/driver"
  # A home of the test's own: no player's settings, and no pictures folder, so screenshots
  # stay in the folder the program plays in.
  mkdir -m 700 "$work/home"
  export HOME="$work/home"
  unset XDG_CONFIG_HOME XDG_DATA_HOME
}

# A command that fails unexpectedly says where.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# start_program PROGRAM DIR: runs BUILD_DIR/bin/PROGRAM in DIR; sets PROGRAM_PID, WINDOW and
# PROGRAM_DIR, and returns once the program takes keys (it has answered a screenshot key).
start_program() {
  local name
  name="$(echo "$1" | tr '[:lower:]' '[:upper:]')"
  PROGRAM_DIR="$2"
  (cd "$2" && SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" exec "$BUILD_DIR/bin/$1" \
    >"$2/stdout.txt" 2>"$2/stderr.txt") &
  PROGRAM_PID=$!
  await_window "$name"
  snap "$PROGRAM_DIR" "$PROGRAM_DIR/ready.png"
  rm "$PROGRAM_DIR/ready.png"
}

# await_window NAME: waits until a window of that name is on the screen (sets WINDOW) and
# has the keyboard.
await_window() {
  WINDOW="$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1)" || true
  [ -n "$WINDOW" ] || fail "no $1 window appeared"
  # Keys go to the window under the pointer: there is no window manager.
  xdotool mousemove 600 500
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
}

# keys KEY...: presses keys as a user would (the X server's own key events). The program
# takes them in order when it comes to read them.
keys() {
  xdotool key --delay 30 "$@"
}

# snap DIR OUT: Ctrl+F5 in the window, then moves the picture it saved to OUT once whole.
snap() {
  local shots deadline=$((SECONDS + 10))
  shots=("$1"/*-[0-9][0-9][0-9][0-9].png)
  [ -e "${shots[0]}" ] && fail "screenshots left over in $1"
  xdotool key ctrl+F5
  while [ "$SECONDS" -le "$deadline" ]; do
    shots=("$1"/*-[0-9][0-9][0-9][0-9].png)
    if [ -e "${shots[0]}" ] && tail -c 12 "${shots[0]}" | grep -qa IEND; then
      mv "${shots[0]}" "$2"
      return 0
    fi
    sleep 0.05
  done
  fail "Ctrl+F5 saved no picture"
}

# until_picture SECONDS EXPECTED OUT [KEY...]: takes pictures of the window into OUT
# (pressing KEY... before each) until one is EXPECTED pixel for pixel; fails after SECONDS.
# A text cursor blinks in the window and never shows in the headless pictures: this waits
# for a moment with it hidden too.
until_picture() {
  local deadline=$((SECONDS + $1)) expected="$2" out="$3" n
  shift 3
  while :; do
    [ $# -eq 0 ] || keys "$@"
    snap "$PROGRAM_DIR" "$out"
    n="$(differing "$out" "$expected")"
    [ "$n" = 0 ] && return 0
    [ "$SECONDS" -lt "$deadline" ] || fail "$out differs from $expected in $n pixels"
    sleep 0.1
  done
}

# differing PICTURE PICTURE: the number of pixels that differ.
differing() {
  { compare -metric AE "$1" "$2" null: 2>&1 || true; } | sed 's/ .*//'
}

# same_picture A B WHAT: A and B match but for the text cursor (an 8 x 2 underline).
same_picture() {
  local n
  n="$(differing "$1" "$2")"
  [ "$n" -le 16 ] 2>/dev/null || fail "$3: $n pixels differ ($1 against $2)"
}

# size_of PICTURE: "WxH".
size_of() {
  identify -format '%wx%h' "$1"
}

# close_window: asks the window to close, as its close button does.
close_window() {
  python3 - "$WINDOW" <<'PY'
import ctypes, os, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
d = x.XOpenDisplay(os.environ["DISPLAY"].encode())
window = int(sys.argv[1])
ev = ClientMessage()
ev.type = 33  # ClientMessage
ev.window = window
ev.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
ev.format = 32
ev.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
ev.data[1] = 0  # CurrentTime
x.XSendEvent(d, window, 0, 0, ctypes.byref(ev))
x.XFlush(d)
x.XCloseDisplay(d)
PY
}

# wait_exit SECONDS: waits for the program to end; sets EXIT_STATUS (fails when it does not).
wait_exit() {
  local i
  for i in $(seq 1 $(($1 * 10))); do
    if ! kill -0 "$PROGRAM_PID" 2>/dev/null; then
      EXIT_STATUS=0
      wait "$PROGRAM_PID" || EXIT_STATUS=$?
      return 0
    fi
    sleep 0.1
  done
  kill "$PROGRAM_PID" 2>/dev/null || true
  fail "the program did not end within $1 s"
}

# driver_pictures EDITION DIR COMMANDS: the headless driver's run of the same game; COMMANDS
# is its script (one command a line), with png commands naming the pictures to make.
driver_session() {
  printf '%s\nquit\n' "$3" | "$BUILD_DIR/bin/driver" --edition "$1" --dir "$2" >"$2/driver.txt" 2>&1 ||
    fail "the driver failed: $(tail -n 3 "$2/driver.txt")"
  ! grep -q '^err' "$2/driver.txt" || fail "the driver refused a command: $(grep '^err' "$2/driver.txt")"
}

# one_puzzle_file EDITION: EDITION's puzzle file holding one puzzle (THING, A RED APPLE) in
# the window's and the driver's folders, so both games play the same puzzle.
one_puzzle_file() {
  local file
  file="$(echo "$1" | tr '[:lower:]' '[:upper:]').DAT"
  printf '%-20s%-40s' "THING" "A RED APPLE" >"$work/window/$file"
  cp "$work/window/$file" "$work/driver/"
}

# first_turn_lines EDITION NAME: the driver's lines that play EDITION from its start to the
# first turn of one player, NAME: no instructions, no editing (for driver_session).
first_turn_lines() {
  printf 'run\ntext N\nrun\ntext N\nrun\ntext 1\n'
  if [ "$1" = turnword ]; then printf 'key Enter\n'; fi
  printf 'run\ntext %s\nkey Enter\nrun' "$2"
}

# keys_to_first_turn EDITION NAME: the same answers typed into the window. Caps Lock is held
# on: NAME's letters are typed as small letters and arrive as capitals.
keys_to_first_turn() {
  local letters
  read -ra letters <<<"$(echo "$2" | tr '[:upper:]' '[:lower:]' | sed 's/./& /g')"
  if [ "$1" = turnword ]; then
    keys n n 1 Return "${letters[@]}" Return
  else
    keys n n 1 "${letters[@]}" Return
  fi
}

# Ctrl+F5 saves the screen's own pixels, to be compared with the driver's pictures pixel for
# pixel (window_screenshots.sh checks the 4:3 pictures a player gets).
export SW_SCREENSHOT_SIZE=native

# no_messages FILE: the program said nothing on FILE but the names of the screenshots saved.
no_messages() {
  local other
  other="$(grep -v '^[A-Z]*: screenshot saved as ' "$1" || true)"
  [ -z "$other" ] || fail "unexpected messages: $other"
}

# await_quiet FILE SECONDS [FROM]: waits until the sound file FILE (SDL's file-writing driver
# fills it in real time) has some sound after its first FROM bytes and then SECONDS of
# silence at its end; fails after 20 s.
await_quiet() {
  local deadline=$((SECONDS + 20))
  until python3 - "$1" "$2" "${3:-0}" <<'PY'
import os, sys
data = open(sys.argv[1], "rb").read() if os.path.exists(sys.argv[1]) else b""
quiet = 2 * int(float(sys.argv[2]) * 44100)
end = len(data) // 2 * 2
if end - quiet < int(sys.argv[3]):
    sys.exit(1)
heard = data[int(sys.argv[3]):end - quiet].strip(b"\0") != b""
sys.exit(0 if heard and data[end - quiet:end].strip(b"\0") == b"" else 1)
PY
  do
    [ "$SECONDS" -lt "$deadline" ] || fail "no sound that ended in $1 within 20 s"
    sleep 0.1
  done
}

# sound_bytes FILE: how much of the sound file is written so far.
sound_bytes() {
  stat -c %s "$1" 2>/dev/null || echo 0
}

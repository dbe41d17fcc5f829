#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Spoken play in a real SPINWORD window, with no speech service running: eSpeak NG speaks the
# opening lines on the window's sound (SDL's file-writing driver) while the game goes on; the
# window's own keys Ctrl+R, B, U, M and S never reach the game (typed into a name, they leave
# it as the headless game has it without them); and nothing is said without --speak.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/window_helpers.bash"
pkg-config --exists espeak-ng 2>/dev/null || { echo "skipped: eSpeak NG (libespeak-ng-dev) is not installed"; exit 77; }
begin_window_test spinword
one_puzzle_file spinword
mkdir "$work/config" "$work/runtime"

driver_session spinword "$work/driver" "run
text N
run
text N
run
text 1
key Enter
run
text ANN
run
png $work/driver/name.png"

# speak NAME ARGS...: SPINWORD with no speech service to find; its sound goes to NAME.raw.
speak() {
  local name="$1"
  shift
  PROGRAM_DIR="$work/window"
  (cd "$work/window" && XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    SPEECHD_ADDRESS="unix_socket:$work/runtime/none.sock" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$name.raw" \
    exec "$BUILD_DIR/bin/spinword" "$@" >"$work/window/stdout.txt" 2>"$work/window/stderr.txt") &
  PROGRAM_PID=$!
  await_window SPINWORD
  snap "$PROGRAM_DIR" "$work/$name-ready.png"  # it takes keys
}

# the_name_line NAME: the window shows the name line as the headless game has it for ANN.
the_name_line() {
  until_picture 20 "$work/driver/name.png" "$work/$1-name.png"
}

# voiced RAW: RAW holds at least half a second of loud samples (at 22050 a second).
voiced() {
  python3 - "$1" <<'PY'
import array, os, sys
a = array.array("h")
if os.path.exists(sys.argv[1]):
    data = open(sys.argv[1], "rb").read()
    a.frombytes(data[: len(data) // 2 * 2])
sys.exit(0 if sum(1 for v in a if abs(v) > 1000) >= 22050 // 2 else 1)
PY
}

speak spoken --speak
# The title lines and the first question take a few seconds to say; the game does not wait.
keys n n 1 Return
keys A ctrl+r ctrl+b ctrl+u ctrl+m ctrl+s ctrl+s N N
the_name_line spoken
deadline=$((SECONDS + 30))
until voiced "$work/spoken.raw"; do
  [ "$SECONDS" -lt "$deadline" ] || break  # the check below says what was heard
  sleep 0.2
done
close_window
wait_exit 5
no_messages "$work/window/stderr.txt"

# Without --speak, the title and the first question are silent (no key is typed: a typed
# key clicks). Nothing marks a silence's end, so this listens for two seconds.
speak silent
sleep 2
close_window
wait_exit 5

python3 - "$work/spoken.raw" "$work/silent.raw" <<'PY' || fail "the speech is not as expected"
import array, math, os, sys
def samples(path):
    a = array.array("h")
    if os.path.exists(path):
        a.frombytes(open(path, "rb").read())
    return a
spoken, silent = samples(sys.argv[1]), samples(sys.argv[2])
voiced = sum(1 for v in spoken if abs(v) > 1000)
problems = []
# At 22050 samples a second, the title lines and the question are several seconds of speech.
if voiced < 22050 // 2:
    problems.append(f"only {voiced} loud samples of speech")
if any(silent):
    problems.append("something was heard without --speak before any tone")
for p in problems:
    print("  " + p, file=sys.stderr)
print(f"{len(spoken)} samples with speech on, {voiced} of them loud; {len(silent)} without")
sys.exit(1 if problems else 0)
PY
echo "window_speech: ok"

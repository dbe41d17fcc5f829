#!/usr/bin/env bash
# Spoken play in a real SPINWORD window, with no speech service running: eSpeak NG speaks the
# opening lines on the window's sound (SDL's file-writing driver) while the game goes on; the
# window's own keys Ctrl+R, B, U, M and S never reach the game (typed into a name, they leave
# it as the headless game has it without them); and nothing is said without --speak.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/window_helpers.bash"
pkg-config --exists espeak-ng 2>/dev/null || { echo "skipped: eSpeak NG (libespeak-ng-dev) is not installed"; exit 77; }
begin_window_test spinword "$@"
printf '%-20s%-40s' "THING" "A RED APPLE" >"$work/window/SPINWORD.DAT"
cp "$work/window/SPINWORD.DAT" "$work/driver/"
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
  (cd "$work/window" && XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    SPEECHD_ADDRESS="unix_socket:$work/runtime/none.sock" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$name.raw" \
    exec "$BUILD_DIR/bin/spinword" "$@" >"$work/window/stdout.txt" 2>"$work/window/stderr.txt") &
  PROGRAM_PID=$!
  WINDOW="$(timeout 10 xdotool search --sync --name '^SPINWORD$' | head -n 1)" || true
  [ -n "$WINDOW" ] || fail "no SPINWORD window appeared ($name)"
  xdotool mousemove 600 500
  sleep 0.3
}

speak spoken --speak
# The title lines and the first question take a few seconds to say; the game does not wait.
keys n n 1 Return
keys A ctrl+r ctrl+b ctrl+u ctrl+m ctrl+s ctrl+s N N
n=""
for attempt in 1 2 3 4; do
  snap "$work/window" "$work/name.png"
  n="$(differing "$work/name.png" "$work/driver/name.png")"
  [ "$n" = "0" ] && break
  sleep 0.3
done
[ "$n" = "0" ] || fail "the name line differs from the headless one (ANN) in $n pixels"
sleep 2
close_window
wait_exit 5
[ ! -s "$work/window/stderr.txt" ] || fail "unexpected messages: $(cat "$work/window/stderr.txt")"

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

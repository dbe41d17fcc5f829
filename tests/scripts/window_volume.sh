#!/usr/bin/env bash
# The player's volume on the window's real sound, through SDL's file-writing sound driver: the
# start flash of TURNWORD at volume 0 (from the command line) is silence, at 50 (from the
# settings file) half as loud as at 100, the default (loudness goes as the amplitude to the
# power 0.6, so the amplitude is 0.5^(1/0.6) of the default's); the command line wins over
# the file.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/window_helpers.bash"
begin_window_test turnword "$@"
printf '%-20s%-40s' "THING" "A RED APPLE" >"$work/window/TURNWORD.DAT"
mkdir -p "$work/config/turnword"

# play NAME SETTINGS ARGS...: the start flash with SETTINGS as the settings file ("" for none);
# the samples go to $work/NAME.raw.
play() {
  local name="$1" settings="$2"
  shift 2
  if [ -n "$settings" ]; then
    printf '%s\n' "$settings" >"$work/config/turnword/settings"
  else
    rm -f "$work/config/turnword/settings"
  fi
  (cd "$work/window" && XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$name.raw" \
    exec "$BUILD_DIR/bin/turnword" "$@" >"$work/window/stdout.txt" 2>"$work/window/stderr.txt") &
  PROGRAM_PID=$!
  WINDOW="$(timeout 10 xdotool search --sync --name '^TURNWORD$' | head -n 1)" || true
  [ -n "$WINDOW" ] || fail "no TURNWORD window appeared ($name)"
  xdotool mousemove 600 500
  sleep 0.3
  keys n n 1 Return a Return
  sleep 3
  close_window
  wait_exit 5
  [ ! -s "$work/window/stderr.txt" ] || fail "unexpected messages ($name): $(cat "$work/window/stderr.txt")"
}

play full ""
play half "volume = 50"
play none "volume = 50" --volume 0
play over "volume = 0" --volume=100

python3 - "$work" <<'PY' || fail "the volume is not as set"
import array, math, sys
work = sys.argv[1]
def level(name):
    samples = array.array("h")
    samples.frombytes(open(f"{work}/{name}.raw", "rb").read())
    loud = [v for v in samples if v != 0]
    peak = max((abs(v) for v in samples), default=0)
    rms = math.sqrt(sum(v * v for v in loud) / len(loud)) if loud else 0
    return peak, rms, len(samples)
full, half, none, over = (level(n) for n in ("full", "half", "none", "over"))
problems = []
if full[2] == 0 or none[2] == 0:
    problems.append("a run wrote no sound at all")
if abs(full[0] - 0.2 * 32767) > 2:
    problems.append(f"volume 100 peaks at {full[0]}, not the game's own {0.2 * 32767:.0f}")
want = 0.5 ** (1 / 0.6)
if abs(half[0] / full[0] - want) > 0.01:
    problems.append(f"volume 50 peaks at {half[0] / full[0]:.3f} of volume 100, not {want:.3f}")
if full[1] and abs(half[1] / full[1] - want) > 0.02:
    problems.append(f"volume 50 has {half[1] / full[1]:.3f} of volume 100's loudness in amplitude, not {want:.3f}")
if none[0] != 0:
    problems.append(f"volume 0 is not silent (peak {none[0]})")
if abs(over[0] - full[0]) > 2:
    problems.append(f"--volume=100 over a file of 0 peaks at {over[0]}, not {full[0]}")
for p in problems:
    print("  " + p, file=sys.stderr)
print(f"peaks: 100 -> {full[0]}, 50 -> {half[0]}, 0 -> {none[0]}; command line over file -> {over[0]}")
sys.exit(1 if problems else 0)
PY
echo "window_volume: ok"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The player's volume on the window's real sound, through SDL's file-writing sound driver: the
# start flash of TURNWORD at volume 0 (from the command line) is silence, at 50 (from the
# settings file) half as loud as at 100, the default (loudness goes as the amplitude to the
# power 0.6, so the amplitude is 0.5^(1/0.6) of the default's); the command line wins over
# the file.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/window_helpers.bash"
begin_window_test turnword
one_puzzle_file turnword
mkdir -p "$work/config/turnword"

# The sounds of the start flash, as the headless game lists them: the window's run is over
# once as many have sounded.
driver_session turnword "$work/driver" "$(first_turn_lines turnword A)
sounds"
grep -E '^(tone|rest|click|bell)' "$work/driver/driver.txt" >"$work/expected.txt" || true
[ -s "$work/expected.txt" ] || fail "the headless start flash made no sound"

# played RAW [SAMPLES]: the start flash has sounded into RAW: every sound it asks for and a
# little quiet after the last; with SAMPLES (a silent run), RAW holds that many samples.
played() {
  python3 - "$1" "$work/expected.txt" "${2:-}" <<'PY'
import array, os, sys
RATE = 44100
samples = array.array("h")
if os.path.exists(sys.argv[1]):
    data = open(sys.argv[1], "rb").read()
    samples.frombytes(data[: len(data) // 2 * 2])
if sys.argv[3]:
    sys.exit(0 if len(samples) >= int(sys.argv[3]) else 1)
count, last = 0, None
for i, v in enumerate(samples):
    if v == 0:
        continue
    if last is None or i - last > RATE // 500:
        count += 1
    last = i
wanted, previous_tone = 0, False
for line in open(sys.argv[2]):
    word = line.split()
    tone = word[0] == "tone" and 0 < float(word[1]) < 20000
    if tone and not previous_tone or word[0] in ("click", "bell"):
        wanted += 1
    # A tone right after the bell goes on from it without a gap, as one sound.
    previous_tone = tone or word[0] == "bell"
quiet_after = len(samples) - 1 - last if last is not None else 0
sys.exit(0 if count >= wanted and quiet_after > RATE // 20 else 1)
PY
}

# The end of the last sound of a run: the length a silent run must reach.
sound_end() {
  python3 - "$1" <<'PY'
import array, sys
samples = array.array("h")
samples.frombytes(open(sys.argv[1], "rb").read())
print(max((i for i, v in enumerate(samples) if v != 0), default=0) + 1)
PY
}

# play NAME SETTINGS ARGS...: the start flash with SETTINGS as the settings file ("" for none);
# the samples go to $work/NAME.raw. A silent run (volume 0) waits for $full_end samples.
play() {
  local name="$1" settings="$2" deadline need=""
  shift 2
  if [ -n "$settings" ]; then
    printf '%s\n' "$settings" >"$work/config/turnword/settings"
  else
    rm -f "$work/config/turnword/settings"
  fi
  PROGRAM_DIR="$work/window"
  (cd "$work/window" && XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$name.raw" \
    exec "$BUILD_DIR/bin/turnword" "$@" >"$work/window/stdout.txt" 2>"$work/window/stderr.txt") &
  PROGRAM_PID=$!
  await_window TURNWORD
  snap "$PROGRAM_DIR" "$work/$name-ready.png"  # it takes keys
  keys_to_first_turn turnword A
  deadline=$((SECONDS + 30))
  [ "$name" != none ] || need="$full_end"
  until played "$work/$name.raw" "$need"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the start flash did not sound within 30 s ($name)"
    sleep 0.2
  done
  close_window
  wait_exit 5
  no_messages "$work/window/stderr.txt"
}

play full ""
full_end="$(sound_end "$work/full.raw")"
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

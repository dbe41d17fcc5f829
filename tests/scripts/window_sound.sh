#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tone generator of the window programs, heard through SDL's file-writing sound driver:
# the start flash of TURNWORD (its clicks, the bell and the tones after it) comes out as
# the headless game lists it, in order: each click a short tick, the bell 0.1 s at 800 Hz,
# each tone its frequency for its ticks (18.2 a second); at a fifth of full scale, with
# softened edges (no jump across the whole swing between two samples). The timing is judged
# on the program's own record of what it queued, which leaves out the time its thread waited
# for a processor on a busy machine; what was heard must hold the same sounds, whole.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/window_helpers.bash"
begin_window_test turnword
one_puzzle_file turnword

driver_session turnword "$work/driver" "$(first_turn_lines turnword A)
png $work/driver/board.png
sounds"
grep -E '^(tone|rest|click|bell)' "$work/driver/driver.txt" >"$work/expected.txt" || true
[ -s "$work/expected.txt" ] || fail "the headless start flash made no sound"

# The file driver plays in real time into a file of 16-bit mono samples.
SW_SOUND_RECORD="$work/queued" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" start_program turnword "$work/window"
keys_to_first_turn turnword A
# The start flash sounds on after the board shows: wait until the device has played as many
# sounds as the game asked for and some silence after the last.
until_picture 30 "$work/driver/board.png" "$work/board.png"
deadline=$((SECONDS + 15))
until python3 - "$work/sound.raw" "$work/expected.txt" <<'PY'
import array, sys
samples = array.array("h")
samples.frombytes(open(sys.argv[1], "rb").read())
# Sounds as the check below counts them: stretches of samples split by 2 ms of silence.
RATE = 44100
count, last, start = 0, None, None
for i, v in enumerate(samples):
    if v == 0:
        continue
    if last is None or i - last > RATE // 500:
        count += 1
    last = i
wanted = 0
previous_tone = False
for line in open(sys.argv[2]):
    word = line.split()
    # The bell is a tone too: one after another they are one sound.
    tone = word[0] == "tone" and 0 < float(word[1]) < 20000 or word[0] == "bell"
    if tone and not previous_tone or word[0] == "click":
        wanted += 1
    previous_tone = tone
quiet_after = len(samples) - 1 - last if last is not None else 0
sys.exit(0 if count >= wanted and quiet_after > RATE // 20 else 1)
PY
do
  [ "$SECONDS" -lt "$deadline" ] || break
  sleep 0.2
done
close_window
wait_exit 5
[ -s "$work/sound.raw" ] || fail "no sound was played"
python3 "$SRC_DIR/tests/scripts/heard_as_queued.py" "$work/sound.raw" "$work/queued" ||
  fail "the sound heard is not the sound queued"
# The first sound follows nothing: it starts with the device's first buffers (512 samples
# each), not after a lead of silence.
python3 - "$work/sound.raw" <<'PY' || fail "the first sound did not start at once"
import array, sys
samples = array.array("h")
samples.frombytes(open(sys.argv[1], "rb").read())
first = next((i for i, v in enumerate(samples) if v != 0), len(samples))
if first >= 2 * 512:
    print(f"  the first sound starts {first * 1000 / 44100:.1f} ms into the device's stream", file=sys.stderr)
    sys.exit(1)
PY

# A build with the sanitizers may be too slow to draw the next step of the flash within the
# timeline's lead: there a run of tones may break where the record says the timeline ran dry,
# as long as each run still sounds for its whole length.
splits=0
if grep -q '^SW_SANITIZE:BOOL=ON' "$BUILD_DIR/CMakeCache.txt"; then
  splits=$(grep -c '^late' "$work/queued.txt" || true)
fi
python3 - "$work/queued.raw" "$work/expected.txt" "$splits" <<'PY' || fail "the sound is not what the game asked for"
import array, sys
RATE, FULL, TICKS_PER_S = 44100, 32767, 18.2
samples = array.array("h")
samples.frombytes(open(sys.argv[1], "rb").read())
splits = int(sys.argv[3])  # breaks the record explains, allowed inside a run of tones

# What should sound: clicks and runs of audible tones and bells (one after another they
# join without a gap); rests and silent tones separate them.
expected, run = [], []
for line in open(sys.argv[2]):
    word = line.split()
    if word[0] == "tone" and 0 < float(word[1]) < 20000:
        run.append((float(word[1]), float(word[2]) / TICKS_PER_S))
        continue
    if word[0] == "bell":
        run.append((800.0, 0.1))
        continue
    if run:
        expected.append(("tones", run))
        run = []
    if word[0] == "click":
        expected.append(("click", None))
if run:
    expected.append(("tones", run))

# What sounded: stretches of samples split by at least 2 ms of silence.
heard, start, last = [], None, None
for i, v in enumerate(samples):
    if v == 0:
        continue
    if start is not None and i - last > RATE // 500:
        heard.append((start, last + 1))
        start = None
    if start is None:
        start = i
    last = i
if start is not None:
    heard.append((start, last + 1))

# Each asked-for sound takes the next stretch heard; a run of tones cut short takes the
# stretches after it too, while explained breaks are left.
problems, matched, k = [], [], 0
for kind, parts in expected:
    if k >= len(heard):
        break
    (a, b), k = heard[k], k + 1
    sounding, pieces = b - a, 1
    if kind == "tones":
        want = sum(d for _, d in parts)
        while sounding / RATE < want - 0.003 and k < len(heard) and splits > 0:
            sounding, pieces, splits, k = sounding + heard[k][1] - heard[k][0], pieces + 1, splits - 1, k + 1
    matched.append((kind, parts, a, b, sounding / RATE, pieces))
if len(matched) != len(expected) or k != len(heard):
    problems.append(f"{len(heard)} sounds heard, {len(expected)} asked for")
for n, (kind, parts, a, b, seconds, pieces) in enumerate(matched, 1):
    if kind == "click":
        if seconds > 0.003:
            problems.append(f"sound {n}: a click lasting {seconds * 1000:.1f} ms")
        continue
    want = sum(d for _, d in parts)
    if abs(seconds - want) > 0.003 * pieces:
        problems.append(f"sound {n}: {seconds:.4f} s, not {want:.4f} s")
    if len(parts) == 1 and pieces == 1:
        rises = [i for i in range(a, b - 1) if samples[i] < 0 <= samples[i + 1]]
        hz = (len(rises) - 1) * RATE / (rises[-1] - rises[0]) if len(rises) > 2 else 0
        if abs(hz - parts[0][0]) > 0.002 * parts[0][0]:  # an oscillator of whole samples is off by more
            problems.append(f"sound {n}: {hz:.1f} Hz, not {parts[0][0]:g} Hz")
peak = max(abs(v) for v in samples)
if not 0.18 * FULL <= peak <= 0.2 * FULL + 1:
    problems.append(f"peak level {peak / FULL:.3f} of full scale, not 0.2")
jump = max(abs(samples[i + 1] - samples[i]) for i in range(len(samples) - 1))
if jump > peak:
    problems.append(f"an edge jumps {jump} in one sample: not softened")
for p in problems:
    print("  " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
no_messages "$work/window/stderr.txt"
echo "window_sound: ok ($(wc -l <"$work/expected.txt") sounds as asked for)"

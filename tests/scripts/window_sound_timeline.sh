#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The sound of SPINWORD as the sound card gets it (SDL's file-writing driver plays in real
# time into a file): sounds that follow one another are one unbroken stream of samples. In
# the miss jingle each tone and the rest last what the game asks for, to within 1 ms, with
# no silence between the tones; the clicks of the start flash and of a spin come at one even
# spacing, to within 1 ms.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/window_helpers.bash"
begin_window_test spinword
# No Z in the phrase: a Z called after a spin is a miss.
one_puzzle_file spinword
driver_session spinword "$work/driver" "$(first_turn_lines spinword ANN)
png $work/driver/menu.png"

# The sound card is let go after 3 quiet seconds and the file starts again when it opens:
# each key below follows the end of the sound before it closely, so everything is in one
# file. The set-up screen waits 3 s before any sound, then come the start flash and the
# first round's beep.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" start_program spinword "$work/window"
keys_to_first_turn spinword ANN
until_picture 30 "$work/driver/menu.png" "$work/menu.png"
await_quiet "$work/sound.raw" 0.3
# Spins, each followed by a Z: a Z after a spin that lands on money is a miss (a FREE SPIN
# leaves it to the menu).
for _ in 1 2 3; do
  from="$(sound_bytes "$work/sound.raw")"
  keys F1
  await_quiet "$work/sound.raw" 0.4 "$from"
  from="$(sound_bytes "$work/sound.raw")"
  keys z
  await_quiet "$work/sound.raw" 0.4 "$from"
done
close_window
wait_exit 5
[ -s "$work/sound.raw" ] || fail "no sound was played"

# A build with the sanitizers is too slow to repaint the whole window, as each click of the
# start flash does, within the timeline's lead: there the flash only has to be heard.
slow=0
grep -q '^SW_SANITIZE:BOOL=ON' "$BUILD_DIR/CMakeCache.txt" && slow=1
python3 - "$work/sound.raw" "$slow" <<'PY' || fail "the sound is not one even stream"
import array, statistics, sys
RATE, TICK = 44100, 1 / 18.2
samples = array.array("h")
samples.frombytes(open(sys.argv[1], "rb").read())
ms = lambda n: n * 1000 / RATE

# Sounds: stretches of samples split by at least 1.5 ms of silence.
sounds, start, last = [], None, None
for i, v in enumerate(samples):
    if v == 0:
        continue
    if start is not None and i - last > RATE * 0.0015:
        sounds.append((start, last + 1))
        start = None
    if start is None:
        start = i
    last = i
if start is not None:
    sounds.append((start, last + 1))

def crossings(a, b):
    """Where the wave changes sign inside [a, b)."""
    out, sign = [], 0
    for i in range(a, b):
        s = (samples[i] > 0) - (samples[i] < 0)
        if s and sign and s != sign:
            out.append(i)
        if s:
            sign = s
    return out

def parts(a, b):
    """A sound as runs of high (half a cycle under 17 samples) and low tones: [(high, start, end)]."""
    xs = crossings(a, b)
    runs = []
    for p, q in zip(xs, xs[1:]):
        high = q - p < 17
        if runs and runs[-1][0] == high:
            runs[-1][2] = q
        else:
            runs.append([high, p, q])
    if not runs:
        return []
    runs[0][1], runs[-1][2] = a, b
    for r, s in zip(runs, runs[1:]):  # each run ends where the next begins
        r[2] = s[1]
    return runs

problems, report = [], []

# The miss jingle: 1836 Hz 0.055 tick, 994 Hz 2 ticks, 1836 Hz 0.055 tick, a rest of 1 tick,
# 2000 Hz 0.055 tick, 838 Hz 1 tick; as two sounds split by the rest.
want = [("1836 Hz", 0.055), ("994 Hz", 2), ("1836 Hz", 0.055), ("rest", 1), ("2000 Hz", 0.055), ("838 Hz", 1)]
jingles = 0
for k in range(len(sounds) - 1):
    (a, b), (c, d) = sounds[k], sounds[k + 1]
    # A tone may lead into the jingle without a break (LOSE TURN's 70 Hz).
    first, second = parts(a, b)[-3:], parts(c, d)
    if [r[0] for r in first] != [True, False, True] or not 90 < ms(first[1][2] - first[1][1]) < 130:
        continue
    if [r[0] for r in second] != [True, False]:
        problems.append(f"the jingle at {ms(a):.0f} ms: its second sound is {[(r[0], ms(r[2] - r[1])) for r in second]}")
        continue
    jingles += 1
    got = [r[2] - r[1] for r in first] + [c - b] + [r[2] - r[1] for r in second]
    for (what, ticks), n in zip(want, got):
        report.append(f"{what} {ms(n):.2f} ms (asked {ticks * TICK * 1000:.2f})")
        if abs(ms(n) - ticks * TICK * 1000) > 1:
            problems.append(f"the jingle at {ms(a):.0f} ms: {what} lasts {ms(n):.2f} ms, not {ticks * TICK * 1000:.2f}")
if jingles == 0:
    problems.append("no miss jingle in one piece: " +
                    ", ".join(f"{ms(a):.0f}+{ms(b - a):.1f}" for a, b in sounds if 1 < ms(b - a) < 200))

# Clicks: sounds under 3 ms; a run of them at most 0.2 s apart is one flash or one spin.
clicks = [a for a, b in sounds if ms(b - a) < 3]
groups = []
for p, q in zip(clicks, clicks[1:]):
    gap = ms(q - p)
    if gap > 200:
        groups.append([])
        continue
    if not groups:
        groups.append([])
    groups[-1].append(gap)
groups = [g for g in groups if len(g) >= 17]
spins = [g for g in groups if 60 < statistics.median(g) < 70]
flashes = [g for g in groups if 45 < statistics.median(g) < 55]
if not spins:
    problems.append(f"no spin heard: click runs {[len(g) for g in groups]}")
if not flashes:
    problems.append("no start flash heard")
slow = sys.argv[2] == "1"
for g in groups:
    report.append(f"{len(g) + 1} clicks {min(g):.2f} to {max(g):.2f} ms apart")
    if max(g) - min(g) > 1 and not (slow and g in flashes):
        problems.append(f"clicks of one run come {min(g):.2f} to {max(g):.2f} ms apart")
print("  " + "; ".join(report))
for p in problems:
    print("  " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
no_messages "$work/window/stderr.txt"
echo "window_sound_timeline: ok"

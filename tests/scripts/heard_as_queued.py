# SPDX-License-Identifier: MIT
# Usage: heard_as_queued.py HEARD.raw RECORD-PREFIX
# What the sound card played (HEARD.raw) against the window back end's own record of what it
# queued (RECORD-PREFIX.raw and .txt, see SW_SOUND_RECORD): the same sounds in the same order,
# none cut short and none left out, and the same silences between them, but where the record
# says the timeline ran dry (a thread kept waiting for a processor stretches the sound, and
# the record leaves that wait out) or a sound came after a quiet spell. Each moment the
# timeline ran dry is listed.
import array
import sys

heard, prefix = sys.argv[1], sys.argv[2]


def sounding(path):
    """The sounding samples in order, and the silence before each (None before the first)."""
    samples = array.array("h")
    samples.frombytes(open(path, "rb").read())
    values, silences, last = [], [], None
    for i, v in enumerate(samples):
        if v == 0:
            continue
        silences.append(None if last is None else i - last - 1)
        values.append(v)
        last = i
    return values, silences


(a, a_quiet), (b, b_quiet) = sounding(heard), sounding(prefix + ".raw")
breaks = 0
for line in open(prefix + ".txt"):
    word = line.split()
    breaks += 1
    if word[0] == "late":
        print(f"  the timeline ran dry: {word[1]} ms of silence, the game's thread kept waiting for a processor "
              f"{word[2]} ms, on the X server or the sound card {word[3]} ms, and ran {word[4]} ms")
if a != b:
    same = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    print(f"  heard {len(a)} sounding samples, {len(b)} queued; they part at sample {same}", file=sys.stderr)
    sys.exit(1)
# A silence heard that is not the one queued, beyond those the record accounts for.
differ = [k for k, (x, y) in enumerate(zip(a_quiet, b_quiet)) if x != y]
if len(differ) > breaks:
    shown = ", ".join(f"{a_quiet[k]} samples heard where {b_quiet[k]} were queued" for k in differ[:5])
    print(f"  {len(differ)} silences differ from the queued ones, {breaks} accounted for: {shown}", file=sys.stderr)
    sys.exit(1)

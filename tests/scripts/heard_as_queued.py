# SPDX-License-Identifier: MIT
# Usage: heard_as_queued.py HEARD.raw RECORD-PREFIX
# What the sound card played (HEARD.raw) against the window back end's own record of what it
# queued (RECORD-PREFIX.raw and .txt, see SW_SOUND_RECORD): the same sounds in the same order,
# none cut short and none left out. Only the silences may differ: a thread kept waiting for a
# processor lets the timeline run dry, which stretches the sound, and the record leaves that
# wait out. Each such moment is listed.
import array
import sys

heard, prefix = sys.argv[1], sys.argv[2]


def sounding(path):
    samples = array.array("h")
    samples.frombytes(open(path, "rb").read())
    return [v for v in samples if v != 0]


a, b = sounding(heard), sounding(prefix + ".raw")
for line in open(prefix + ".txt"):
    word = line.split()
    print(f"  the timeline ran dry: {word[1]} ms of silence, the game's thread kept waiting for a processor "
          f"{word[2]} ms, on the X server or the sound card {word[3]} ms, and ran {word[4]} ms")
if a != b:
    same = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    print(f"  heard {len(a)} sounding samples, {len(b)} queued; they part at sample {same}", file=sys.stderr)
    sys.exit(1)

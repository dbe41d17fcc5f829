#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Plays recorded runs through the headless driver and compares what they show with what
was recorded: the driver's answers (screens as text, sounds, speech, state), a hash of each
picture's pixels, the files the game left in its folder and the driver's exit status.

    replay.py --driver D --puzzletool P FILE.replay...            check; a difference is shown
    replay.py --driver D --puzzletool P --record FILE.replay...   write FILE.expected anew

A .replay file is a few header lines, a line `---`, then the driver's commands, one a line:

    # what the run shows (comment lines are kept out of the transcript)
    options --edition spinword --time 43200     the driver's options (--dir is added)
    puzzles NAME.txt                            a text-form file beside the replay, imported
                                                as the edition's puzzle file (leave the line
                                                out for a folder without one)
    file CHAMP.DAT NAME                         a file beside the replay, copied in first

In the commands, `png` takes no file name: the picture's pixels are hashed instead, and a
`screen` answer that equals the one before it is written as `(same screen)`.
"""
import argparse
import difflib
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib


def png_pixels(path):
    """The size and the unfiltered pixel rows of an 8-bit PNG (as the driver writes them)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG picture")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (0, 2, 4, 6):
                raise ValueError(f"a PNG of depth {depth}, colour type {colour}")
            channels = {0: 1, 2: 3, 4: 2, 6: 4}[colour]
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            upleft = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - upleft
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upleft)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else upleft)
                line[x] = (line[x] + pred) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, channels, b"".join(rows)


def collapsed(lines):
    """Runs of the same line as one line with its count (a spin's clicks)."""
    out = []
    for line in lines:
        if out and out[-1][0] == line:
            out[-1][1] += 1
        else:
            out.append([line, 1])
    return [line if n == 1 else f"{line} (x{n})" for line, n in out]


class Replay:
    def __init__(self, path):
        self.path = path
        self.options, self.puzzles, self.files, self.commands = [], None, [], []
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        try:
            split = lines.index("---")
        except ValueError:
            raise SystemExit(f"{path}: no line '---' before the commands")
        for number, line in enumerate(lines[:split], 1):
            if not line.strip() or line.startswith("#"):
                continue
            word, _, rest = line.partition(" ")
            if word == "options":
                self.options = rest.split()
            elif word == "puzzles":
                self.puzzles = rest.strip()
            elif word == "file":
                name, source = rest.split()
                self.files.append((name, source))
            else:
                raise SystemExit(f"{path}:{number}: unknown header line {line!r}")
        self.commands = [c for c in lines[split + 1:] if not c.startswith("#")]


def files_section(folder):
    out = ["== files"]
    for name in sorted(os.listdir(folder)):
        if name == "shot.png":
            continue
        full = os.path.join(folder, name)
        with open(full, "rb") as f:
            data = f.read()
        out.append(f"{name} {len(data)} bytes sha256:{hashlib.sha256(data).hexdigest()[:16]}")
        if name.endswith(".PLAYED"):
            out.extend("  " + line for line in data.decode("latin-1").splitlines())
        if name == "CHAMP.DAT":
            for k in range(0, len(data), 26):
                record = data[k:k + 26]
                if record == bytes(len(record)):
                    out.append(f"  ({len(record)} zero bytes)")
                else:
                    out.append("  |" + "".join(chr(b) if 32 <= b < 127 else f"\\x{b:02x}" for b in record) + "|")
    return out


def play(replay, driver, puzzletool):
    here = os.path.dirname(os.path.abspath(replay.path))
    work = tempfile.mkdtemp(prefix="replay-")
    try:
        folder = os.path.join(work, "game")
        os.mkdir(folder)
        edition = replay.options[replay.options.index("--edition") + 1]
        if replay.puzzles:
            target = os.path.join(folder, edition.upper() + ".DAT")
            subprocess.run([puzzletool, "import", os.path.join(here, replay.puzzles), target], check=True,
                           stdout=subprocess.DEVNULL)
        for name, source in replay.files:
            shutil.copyfile(os.path.join(here, source), os.path.join(folder, name))
        shot = os.path.join(folder, "shot.png")
        proc = subprocess.Popen([driver] + replay.options + ["--dir", folder], stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, encoding="utf-8")
        out, last_screen = [], None
        for command in replay.commands:
            sent = command
            if command == "png":
                sent = "png " + shot
            out.append("> " + command)
            proc.stdin.write(sent + "\n")
            proc.stdin.flush()
            answer = []
            while True:
                line = proc.stdout.readline()
                if line == "":
                    answer.append("(the driver ended)")
                    break
                line = line.rstrip("\n")
                answer.append(line)
                if line == "ok" or line.startswith("err "):
                    break
            if command == "png" and answer[-1] == "ok":
                width, height, channels, pixels = png_pixels(shot)
                answer.insert(0, f"picture {width}x{height} sha256:{hashlib.sha256(pixels).hexdigest()[:16]}")
                os.remove(shot)
            if command == "sounds":
                answer = collapsed(answer)
            if command.split(" ")[0] == "screen":
                if answer == last_screen:
                    answer = ["(same screen)"]
                else:
                    last_screen = answer
            out.extend(answer)
            if answer[-1] == "(the driver ended)":
                break
        proc.stdin.close()
        err = proc.stderr.read()
        status = proc.wait(timeout=60)
        out.append(f"== driver exited {status}")
        out.extend("stderr: " + line for line in err.splitlines())
        out.extend(files_section(folder))
        return out
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--driver", required=True)
    parser.add_argument("--puzzletool", required=True)
    parser.add_argument("--record", action="store_true", help="write the .expected files anew")
    parser.add_argument("replays", nargs="+")
    args = parser.parse_args()
    failed = 0
    for path in args.replays:
        replay = Replay(path)
        got = play(replay, args.driver, args.puzzletool)
        expected_path = path[:-len(".replay")] + ".expected"
        if args.record:
            with open(expected_path, "w", encoding="utf-8") as f:
                f.write("\n".join(got) + "\n")
            print(f"recorded {expected_path} ({len(got)} lines)")
            continue
        try:
            with open(expected_path, encoding="utf-8") as f:
                want = f.read().split("\n")[:-1]
        except FileNotFoundError:
            print(f"{path}: no {os.path.basename(expected_path)}; record it with --record")
            failed += 1
            continue
        if got != want:
            failed += 1
            diff = list(difflib.unified_diff(want, got, "recorded", "now", n=4, lineterm=""))
            print(f"{path}: the run differs from what was recorded:")
            print("\n".join(diff[:120]))
            if len(diff) > 120:
                print(f"... and {len(diff) - 120} more lines of difference")
        else:
            print(f"{path}: as recorded ({len(got)} lines)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

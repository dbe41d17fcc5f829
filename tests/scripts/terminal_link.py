#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A terminal link for the terminal tests: runs a program on a pty of its own and passes
its output on to this program's standard output at a set rate (a slow line), and the keys
typed here on to it. The program's pty is not its controlling terminal, so no hang-up signal
ever reaches it: when the link is cut, the program only sees its terminal gone.

  terminal_link.py [--rate BYTES_PER_SECOND] [--size COLSxROWS] [--record FILE]
                   [--status FILE] -- PROGRAM [ARG...]

  --rate N     at most N bytes a second reach the terminal (default: as fast as it takes)
  --size CxR   the pty's size (default: this terminal's, following its changes)
  --record F   a line "SECONDS BYTES" each time output is passed on (seconds since the
               start, bytes passed on so far)
  --copy F     every byte passed on, also written to F
  --pid F      "PROGRAM LINK": the program's process id and this link's
  --status F   at the end: "STATUS SECONDS", the program's exit status and the seconds from
               the cut (SIGUSR1) to its end, or from the start when nothing was cut
  --job        the program stays in this link's session (a job of its shell, so Ctrl+Z and
               SIGTSTP stop it); by default it has a session of its own with no
               controlling terminal
  --palette F  on SIGUSR2, this terminal is asked for its first 16 palette entries (its
               answers are kept from the program) and they are written to F, one a line
SIGUSR1 cuts the link: the pty's other end is closed while the program runs on.

  terminal_link.py --query-palette FILE
asks this terminal for the colours of its first 16 palette entries and writes its answers
to FILE, one entry a line (nothing when it does not answer).
"""
import argparse
import fcntl
import os
import re
import select
import signal
import struct
import sys
import termios
import time
import tty


PALETTE_QUERY = b"\x1b]4" + b"".join(b";%d;?" % i for i in range(16)) + b"\x07\x1b[c"


def write_entries(path, answer):
    with open(path + ".part", "w") as f:
        for entry in re.findall(rb"\x1b\]4;([0-9]+;[^\x07\x1b]*)", answer):
            f.write(entry.decode() + "\n")
    os.replace(path + ".part", path)


def query_palette(path):
    fd = os.open("/dev/tty", os.O_RDWR)
    saved = termios.tcgetattr(fd)
    tty.setraw(fd)
    try:
        os.write(fd, PALETTE_QUERY)
        answer = b""
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline and not re.search(rb"\x1b\[\?[0-9;]*c", answer):
            ready, _, _ = select.select([fd], [], [], 0.1)
            if ready:
                answer += os.read(fd, 4096)
    finally:
        termios.tcsetattr(fd, termios.TCSADRAIN, saved)
    write_entries(path, answer)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--query-palette":
        query_palette(sys.argv[2])
        return 0
    parser = argparse.ArgumentParser()
    parser.add_argument("--rate", type=float, default=0)
    parser.add_argument("--size", default="")
    parser.add_argument("--record", default="")
    parser.add_argument("--status", default="")
    parser.add_argument("--pid", default="")
    parser.add_argument("--copy", default="")
    parser.add_argument("--palette", default="")
    parser.add_argument("--job", action="store_true")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no program to run")

    master, slave = os.openpty()
    here_is_tty = os.isatty(0)

    def copy_size():
        if args.size:
            cols, rows = (int(v) for v in args.size.split("x"))
            packed = struct.pack("HHHH", rows, cols, 0, 0)
        elif here_is_tty:
            packed = fcntl.ioctl(0, termios.TIOCGWINSZ, b"\0" * 8)
        else:
            return
        fcntl.ioctl(slave, termios.TIOCSWINSZ, packed)

    copy_size()
    start = time.monotonic()
    pid = os.fork()
    if pid == 0:
        os.close(master)
        if not args.job:
            os.setsid()  # a session without a controlling terminal: no hang-up signal comes
        for fd in (0, 1, 2):
            os.dup2(slave, fd)
        if slave > 2:
            os.close(slave)
        os.execvp(command[0], command)
    os.close(slave)
    if args.pid:
        with open(args.pid, "w") as f:
            f.write("%d %d\n" % (pid, os.getpid()))

    saved = termios.tcgetattr(0) if here_is_tty else None
    if here_is_tty:
        tty.setraw(0)
    cut = {"at": None}
    master_open = [True]
    resized = [False]

    def on_cut(*_):
        if master_open[0]:
            os.close(master)
            master_open[0] = False
            cut["at"] = time.monotonic()

    signal.signal(signal.SIGUSR1, on_cut)
    asked = [False]
    signal.signal(signal.SIGUSR2, lambda *_: asked.__setitem__(0, True))
    answer = None
    signal.signal(signal.SIGWINCH, lambda *_: resized.__setitem__(0, True))
    record = open(args.record, "w") if args.record else None
    copy = open(args.copy, "wb") if args.copy else None
    passed = 0
    # The line's budget: bytes it may carry now, refilled at the rate, a tenth of a second's
    # worth at most.
    chunk = max(1, int(args.rate / 10)) if args.rate > 0 else 65536
    budget = chunk
    last = time.monotonic()
    status = None
    stdin_open = True
    try:
        while status is None:
            if resized[0] and master_open[0]:
                resized[0] = False
                copy_size()
            now = time.monotonic()
            if args.rate > 0:
                budget = min(chunk, budget + (now - last) * args.rate)
            else:
                budget = chunk
            last = now
            readers = []
            if master_open[0] and budget >= 1:
                readers.append(master)
            if stdin_open:
                readers.append(0)
            try:
                ready, _, _ = select.select(readers, [], [], 0.02)
            except (InterruptedError, OSError):
                ready = []
            if master_open[0] and master in ready:
                try:
                    data = os.read(master, int(min(budget, 65536)))
                except OSError:
                    data = b""
                if data:
                    os.write(1, data)
                    if copy:
                        copy.write(data)
                        copy.flush()
                    passed += len(data)
                    budget -= len(data)
                    if record:
                        record.write("%.3f %d\n" % (time.monotonic() - start, passed))
                        record.flush()
            if asked[0] and args.palette:
                asked[0] = False
                answer = b""
                os.write(1, PALETTE_QUERY)
            if 0 in ready:
                keys = os.read(0, 1024)
                if answer is not None:
                    # The terminal's answer to our own question is not the program's.
                    answer += keys
                    if re.search(rb"\x1b\[\?[0-9;]*c", answer):
                        write_entries(args.palette, answer)
                        answer = None
                elif not keys:
                    stdin_open = False
                elif master_open[0]:
                    os.write(master, keys)
            done, code = os.waitpid(pid, os.WNOHANG)
            if done == pid:
                status = os.waitstatus_to_exitcode(code)
        # What the program wrote last still reaches the terminal.
        while master_open[0]:
            try:
                data = os.read(master, 65536)
            except OSError:
                break
            if not data:
                break
            os.write(1, data)
    finally:
        if saved is not None:
            termios.tcsetattr(0, termios.TCSADRAIN, saved)
    if args.status:
        since = cut["at"] if cut["at"] is not None else start
        with open(args.status, "w") as f:
            f.write("%d %.3f\n" % (status, time.monotonic() - since))
    return 0


if __name__ == "__main__":
    sys.exit(main())

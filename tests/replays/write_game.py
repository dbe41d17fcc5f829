#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the commands of whole games into a .replay file, played through the driver: the
moves are chosen from what spoken play says (where the game waits) and from the state (the
phrase, so a run can solve), with a seeded chance of a miss, a bought vowel and a wrong
guess. Used once to make a recorded run; replay.py then records what it shows.

    write_game.py --driver D --puzzletool P --edition spinword --names ANN,BOB \\
        --time 43200 --seed 1 OUT.replay [--instructions] [--play-again] [--speak] ...
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import tempfile


class Driver:
    def __init__(self, args):
        self.p = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.log = []

    def send(self, command, record=True):
        if record:
            self.log.append(command)
        self.p.stdin.write(command + "\n")
        self.p.stdin.flush()
        out = []
        while True:
            line = self.p.stdout.readline()
            if line == "":
                raise RuntimeError("the driver ended")
            line = line.rstrip("\n")
            if line == "ok" or line.startswith("err "):
                return out
            out.append(line)

    def state(self):
        return json.loads(self.send("state", record=False)[0])

    def close(self):
        self.p.stdin.close()
        self.p.wait()


def main():
    a = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    a.add_argument("--driver", required=True)
    a.add_argument("--puzzletool", required=True)
    a.add_argument("--edition", required=True)
    a.add_argument("--names", required=True, help="the players' names, separated by commas")
    a.add_argument("--time", type=int, default=43200)
    a.add_argument("--seed", type=int, default=1)
    a.add_argument("--puzzles", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "puzzles.txt"))
    a.add_argument("--comment", default="A whole game.")
    a.add_argument("--option", action="append", default=[], help="a driver option (repeatable)")
    a.add_argument("--speak", action="store_true", help="spoken play, its messages recorded")
    a.add_argument("--instructions", action="store_true", help="read the instructions first")
    a.add_argument("--play-again", action="store_true", help="a second game after the first")
    a.add_argument("--no-pictures", action="store_true")
    a.add_argument("--time-out", type=float, default=16, help="seconds left at one letter prompt")
    a.add_argument("--time-out-round", type=int, default=2)
    a.add_argument("out")
    args = a.parse_args()

    rnd = random.Random(args.seed)
    work = tempfile.mkdtemp()
    subprocess.run([args.puzzletool, "import", args.puzzles, os.path.join(work, args.edition.upper() + ".DAT")],
                   check=True, stdout=subprocess.DEVNULL)
    options = ["--edition", args.edition, "--time", str(args.time)] + [o for opt in args.option for o in opt.split()]
    if args.speak:
        options.append("--speak")
    d = Driver([args.driver] + options + ([] if args.speak else ["--speak"]) + ["--dir", work])
    said = []

    def run(command="run"):
        d.send(command)
        said.extend(d.send("speech", record=False))
        d.log += ["screen", "sounds"] + (["speech"] if args.speak else []) + ([] if args.no_pictures else ["png"])

    def last():
        return said[-1] if said else ""

    run()
    if args.instructions:
        d.send("text Y")
        run()
        for _ in range(10):
            if "edit the puzzles" in last():
                break
            d.send("key Enter")
            run()
    else:
        d.send("text N")
        run()
    d.send("text N")
    run()
    names = args.names.split(",")
    d.send(f"text {len(names)}")
    run()
    for name in names:
        d.send("text " + name)
        d.send("key Enter")
        run()
    d.log.append("state")
    wrong_guessed, timed_out, games = False, False, 0
    for _ in range(3000):
        s, m = d.state(), last()
        if "Play again" in m:
            games += 1
            if args.play_again and games == 1:
                d.send("text Y")
                run()
                continue
            d.send("text N")
            run()
            break
        if "any key" in m.lower():
            d.send("key Enter")
            run()
            continue
        if "Use FREE SPIN" in m:
            d.send("text Y")
            run()
            continue
        if "What letter please" in m:
            buying = s.get("buyingVowel")
            pool = "AEIOU" if buying else "BCDFGHJKLMNPQRSTVWXYZ"
            good = [c for c in pool if c in s["phrase"] and c not in s["usedLetters"]]
            bad = [c for c in pool if c not in s["phrase"] and c not in s["usedLetters"]]
            if not timed_out and not buying and s["round"] == args.time_out_round:
                timed_out = True
                run(f"advance {args.time_out:g}")
                continue
            c = rnd.choice(good) if good and (rnd.random() < 0.75 or not bad) else rnd.choice(bad or list(pool))
            d.send("text " + c)
            run()
            continue
        # The turn menu.
        p = s["players"][s["currentPlayer"] - 1]
        hidden = s["hiddenConsonants"] + s["hiddenVowels"]
        if hidden <= 3 or (s["hiddenConsonants"] == 0 and p["roundMoney"] < 250) or rnd.random() < 0.08:
            d.send("key F3")
            run()
            guess = s["phrase"]
            if not wrong_guessed and s["round"] >= 3:
                wrong_guessed = True
                guess = guess[:-1] + ("X" if guess[-1] != "X" else "Y")
            d.send("text " + guess)
            d.send("key Enter")
            run()
        elif s["hiddenVowels"] > 0 and p["roundMoney"] >= 250 and (s["hiddenConsonants"] == 0 or rnd.random() < 0.3):
            d.send("key F2")
            run()
        else:
            d.send("key F1")
            run()
    d.log.append("state")
    d.close()
    shutil.rmtree(work)
    with open(args.out, "w", encoding="utf-8") as f:
        for line in args.comment.split("\n"):
            f.write("# " + line + "\n")
        f.write("options " + " ".join(options) + "\n")
        if os.path.abspath(args.puzzles) != os.path.abspath(os.path.join(os.path.dirname(args.out), "puzzles.txt")):
            f.write(f"# (puzzles from {args.puzzles})\n")
        f.write("puzzles puzzles.txt\n---\n")
        f.write("\n".join(d.log) + "\n")
    print(f"{args.out}: {len(d.log)} commands")


if __name__ == "__main__":
    main()

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Watched games of three computers, one of each level, through the driver: the win share of
# each level with its spread, and the turns a round takes. The seats take the levels in all
# six orders in turn, so the seat does not decide; each game starts at its own time of day.
#   bench/computer_games.sh BUILD_DIR [GAMES] [EDITION]
set -euo pipefail
build="${1:?usage: computer_games.sh BUILD_DIR [GAMES] [EDITION]}"
games="${2:-1002}"
edition="${3:-spinword}"
upper="$(echo "$edition" | tr a-z A-Z)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
orders=(easy,fair,sharp easy,sharp,fair fair,easy,sharp fair,sharp,easy sharp,easy,fair sharp,fair,easy)

play() {
  local n="$1" dir="$work/game$1"
  mkdir -p "$dir"
  cp "$build/data/$upper.DAT" "$dir/"
  local levels="${orders[$((n % 6))]}"
  # Every game at its own time of day, so each draws its own puzzles and spins.
  local time=$((1000 + n * 37))
  printf 'run\ntext N\nrun\ntext N\nrun\ntext 3\nrun\nstate\nspeech\n' |
    "$build/bin/driver" --edition "$edition" --dir "$dir" --time "$time" --speak --computer-players 3 \
      --computer-level "$levels" > "$dir/out.txt" 2>&1 || true
  echo "$levels" > "$dir/levels.txt"
}
export -f play
export work build edition upper
export orders_list="${orders[*]}"
seq 0 $((games - 1)) | xargs -P "${SW_JOBS:-6}" -I{} bash -c 'orders=($orders_list); play {}'

python3 - "$work" "$games" <<'PY'
import json, math, os, sys
work, games = sys.argv[1], int(sys.argv[2])
levels = ["easy", "fair", "sharp"]
wins = {l: 0.0 for l in levels}
turns = {l: 0 for l in levels}     # turns a level had, all rounds
round_turns = []                   # turns of each round, all players
finished = 0
busy = 0
longest = (0, 0, "")  # turns, game, its last guess
for n in range(games):
    d = os.path.join(work, f"game{n}")
    lines = open(os.path.join(d, "out.txt"), encoding="utf-8").read().split("\n")
    seat_levels = open(os.path.join(d, "levels.txt")).read().strip().split(",")
    state = next((l for l in lines if l.startswith("{")), None)
    if state is None or "busy" in lines:
        busy += 1
        continue
    s = json.loads(state)
    if s["round"] != 5:
        busy += 1
        continue
    finished += 1
    totals = [p["total"] for p in s["players"]]
    best = max(totals)
    leaders = [i for i, t in enumerate(totals) if t == best]
    wins[seat_levels[s["leader"] - 1]] += 1  # the game's own winner (ties to the first seat)
    name_level = {f"COMPUTER {i + 1}": seat_levels[i] for i in range(3)}
    current, count, said = None, 0, ""
    for l in lines:
        if " guesses: " in l:
            said = l
        if l.startswith("Round "):
            if current is not None:
                round_turns.append(count)
                if count > longest[0]:
                    longest = (count, n, said)
            current, count = None, 0
        elif ", your turn:" in l:
            name = l.split(",")[0]
            if name != current:
                count += 1
                turns[name_level[name]] += 1
                current = name
        elif l.startswith("After 5 rounds"):
            round_turns.append(count)
            if count > longest[0]:
                longest = (count, n, said)
            current = None
rounds = len(round_turns)
print(f"games: {games}, finished: {finished}, not finished: {busy}")
for l in levels:
    p = wins[l] / finished
    spread = 1.96 * math.sqrt(p * (1 - p) / finished)
    print(f"{l}: wins {int(wins[l])} = {100 * p:.1f}% +- {100 * spread:.1f}% (95%), turns a round {turns[l] / rounds:.2f}")
print(f"turns a round, all players: mean {sum(round_turns) / rounds:.2f}, longest {longest[0]} "
      f"(game {longest[1]}, its last guess: {longest[2]})")
PY

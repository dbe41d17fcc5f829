#!/usr/bin/env bash
# Builds the game and starts it in a window: `scripts/play.sh` for SPINWORD,
# `scripts/play.sh turnword` for TURNWORD. The game runs in the player's data folder
# ($XDG_DATA_HOME/<program>, by default ~/.local/share/<program>), which is made and given
# the bundled puzzles on first use and never overwritten afterwards, so edits to the puzzles
# and the top-ten list survive.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="${1:-spinword}"
case "$program" in
  spinword) puzzles=SPINWORD.DAT ;;
  turnword) puzzles=TURNWORD.DAT ;;
  *) echo "usage: $0 [spinword|turnword]" >&2; exit 2 ;;
esac

bash "$here/scripts/install-deps.sh" play
build="$here/build"
cmake -S "$here" -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target "$program" puzzle_data

data="${XDG_DATA_HOME:-$HOME/.local/share}/$program"
mkdir -p "$data"
if [ ! -e "$data/$puzzles" ]; then
  cp "$build/data/$puzzles" "$data/$puzzles"
fi
cd "$data"
exec "$build/bin/$program"

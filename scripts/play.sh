#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game and starts it in a window: `scripts/play.sh` for SPINWORD,
# `scripts/play.sh turnword` for TURNWORD; with `--terminal`, in this terminal instead
# (spinword-tty, turnword-tty). The game runs in the player's data folder
# ($XDG_DATA_HOME/<program>, by default ~/.local/share/<program>), which is made (for the
# player alone) and given the bundled puzzles on first use and never overwritten afterwards,
# so edits to the puzzles and the top-ten list survive.
#
# Quiet: a few lines of progress; the whole output of installing and building goes to
# build-play/play.log, whose end is shown when a step fails. The build is for playing only
# (no test tools), in build-play/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

usage() {
  echo "usage: $0 [--terminal] [spinword|turnword]" >&2
  exit 2
}
program=spinword
terminal=""
while [ $# -gt 0 ]; do
  case "$1" in
    spinword | turnword) program="$1" ;;
    --terminal) terminal="-tty" ;;
    -h | --help) usage ;;
    *) echo "$0: unknown argument: $1" >&2; usage ;;
  esac
  shift
done
name="$(echo "$program" | tr '[:lower:]' '[:upper:]')"
puzzles="$name.DAT"
target="$program$terminal"  # the program to build and start
packages=play               # the package list it needs (scripts/install-deps.sh)

say() { echo "$program: $*" >&2; }

# The data folder: an XDG_DATA_HOME that is not an absolute path is ignored.
data_home="${XDG_DATA_HOME:-}"
case "$data_home" in /*) ;; *) data_home="$HOME/.local/share" ;; esac
data="$data_home/$program"
mkdir -p "$data_home"
mkdir -m 0700 "$data" 2>/dev/null || true
# Checked after the mkdir, so a folder someone else made in between is refused too.
if [ ! -d "$data" ]; then
  say "the data folder $data is not a folder; move it away and run again"
  exit 1
fi
owner="$(stat -L -c %u "$data")"
mode="$(stat -L -c %a "$data")"
if [ "$owner" != "$(id -u)" ]; then
  say "the data folder $data belongs to another user (uid $owner), who could change your files; remove it, or set XDG_DATA_HOME to a folder of your own"
  exit 1
fi
if [ $((8#$mode & 8#022)) -ne 0 ]; then
  say "the data folder $data can be written by other users (mode $mode), who could change your files; make it yours alone with: chmod go-w '$data'"
  exit 1
fi

build="$here/build-play"
log="$build/play.log"
mkdir -p "$build"
: >"$log"
failed() {
  echo >&2
  say "$1 failed; the end of $log:"
  tail -n 30 "$log" >&2
  exit 1
}

bash "$here/scripts/install-deps.sh" "$packages" --log "$log"

# Configure once; later builds re-run CMake by themselves when a CMakeLists.txt changes.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >>"$log" 2>&1 ||
    failed "configuring the build"
fi
# make's "[ 42%]" lines become one line that counts up; all of the output goes to the log.
# Nothing to build (only "Built target" lines): nothing is shown.
shown=""
show_percent() {
  local percent="${1#[}"
  percent="${percent%%%]*}"
  percent="${percent// /}"
  if [ -z "$shown" ]; then
    printf 'Building %s (log: %s)...' "$name" "$log"
    shown=0
  fi
  if [ -t 1 ] && [ "$percent" -gt "$shown" ]; then
    printf '\rBuilding %s (log: %s)... %d%%' "$name" "$log" "$percent"
    shown="$percent"
  fi
}
progress() {
  local line
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    case "$line" in
      "["*"%] Built target "*) if [ -n "$shown" ]; then show_percent "$line"; fi ;;
      "["*"%]"*) show_percent "$line" ;;
    esac
  done
  if [ -n "$shown" ]; then echo " done"; fi
}
cmake --build "$build" -j"$(nproc)" --target "$target" puzzle_data 2>&1 | progress ||
  failed "building $name"

# A copy left by a kill in the middle of seeding (its process gone) goes.
for left in "$data/.$puzzles".*; do
  pid="${left#"$data/.$puzzles."}"
  pid="${pid%%.*}"
  case "$pid" in '' | *[!0-9]*) continue ;; esac
  [ -f "$left" ] && [ ! -L "$left" ] && [ ! -d "/proc/$pid" ] && rm -f "$left"
done
if [ ! -e "$data/$puzzles" ] && [ ! -L "$data/$puzzles" ]; then
  # Copied under a new name, then moved into place only if the name is still free: a file
  # that appears meanwhile is never overwritten, and no half-copied file is ever seen.
  seed="$data/.$puzzles.$$.$RANDOM"
  cp --no-clobber "$build/data/$puzzles" "$seed"
  mv -n "$seed" "$data/$puzzles" || true
  rm -f "$seed"
fi

echo "Starting $name in $data"
cd "$data"
[ -n "$terminal" ] && exec "$build/bin/$target"
# Without a display the window game ends with one line saying so; that line also names the
# way to play in this terminal.
instead="scripts/play.sh --terminal"
[ "$program" = spinword ] || instead="$instead $program"
status=0
"$build/bin/$target" 2> >(sed -u "s|: no display to open a window on.*|&; to play in this terminal: $instead|" >&2) ||
  status=$?
# Let the line through sed reach the terminal first (bash gives its process as $!, where it
# gives one at all).
if [ -n "${!:-}" ]; then wait "$!" 2>/dev/null || true; fi
exit "$status"

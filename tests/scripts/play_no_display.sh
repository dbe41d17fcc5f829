#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The play command without a display: the window game's one line saying so also names the
# command that plays in this terminal instead, for either game, and the status is the
# game's. Before starting, the command removes the copies that a kill in the middle of an
# earlier seeding left in the data folder (their process gone), never a live one's. Run in a
# checkout of its own whose build is this build's programs (its build steps stubbed).
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
[ -x "$BUILD_DIR/bin/spinword" ] || { echo "skipped: the windowed programs are not built"; exit 77; }
[ ! -e /dev/dri ] || { echo "skipped: this machine has a graphics device"; exit 77; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
checkout="$work/checkout"
mkdir -p "$checkout/scripts" "$checkout/build-play/bin" "$checkout/build-play/data" "$work/stubs" "$work/home"
cp "$SRC_DIR/scripts/play.sh" "$checkout/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$checkout/scripts/install-deps.sh"
printf '#!/bin/sh\nexit 0\n' >"$work/stubs/cmake"
chmod +x "$work/stubs/cmake"
: >"$checkout/build-play/CMakeCache.txt"
for program in spinword turnword; do
  ln -s "$BUILD_DIR/bin/$program" "$checkout/build-play/bin/$program"
  name="$(echo "$program" | tr '[:lower:]' '[:upper:]')"
  cp "$BUILD_DIR/data/$name.DAT" "$checkout/build-play/data/"
done

sh -c 'exit 0' & dead=$!
wait "$dead"
failures=0
while read -r args program instead; do
  name="$(echo "$program" | tr '[:lower:]' '[:upper:]')"
  data="$work/home/.local/share/$program"
  mkdir -p -m 0700 "$data"
  printf 'half' >"$data/.$name.DAT.$dead.4242"
  printf 'busy' >"$data/.$name.DAT.$$.4343"
  status=0
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME HOME="$work/home" PATH="$work/stubs:$PATH" \
    timeout 20 bash "$checkout/scripts/play.sh" ${args#-} >"$work/out.txt" 2>"$work/err.txt" || status=$?
  line="$(grep "no display to open a window on" "$work/err.txt" || true)"
  problem=""
  if [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; then
    problem="ended with status $status"
  elif [ -z "$line" ]; then
    problem="no line about the display: $(cat "$work/err.txt")"
  elif [ "${line##*; to play in this terminal: }" != "${instead//_/ }" ]; then
    problem="the line does not end naming \"${instead//_/ }\": $line"
  elif [ -e "$data/.$name.DAT.$dead.4242" ]; then
    problem="a dead seeding's copy stayed"
  elif [ ! -e "$data/.$name.DAT.$$.4343" ]; then
    problem="a live process's copy was removed"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL: play.sh $args: $problem"
    failures=$((failures + 1))
  fi
done <<'CASES'
- spinword scripts/play.sh_--terminal
turnword turnword scripts/play.sh_--terminal_turnword
CASES
[ "$failures" -eq 0 ] || exit 1
echo "play_no_display: ok ($line)"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Records the recorded runs (tests/replays/*.replay, or those named) again after an intended
# change: builds the driver and the puzzle tool in build/, plays each run and writes what it
# shows to its .expected file. `git diff tests/replays` then shows what the change changed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${SW_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target driver puzzletool >/dev/null
if [ $# -eq 0 ]; then
  set -- "$here"/tests/replays/*.replay
fi
python3 "$here/tests/replays/replay.py" --driver "$build/bin/driver" --puzzletool "$build/bin/puzzletool" --record "$@"
git -C "$here" diff --stat -- tests/replays

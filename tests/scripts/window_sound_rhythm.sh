#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The sound card's timeline on its own (SDL's file-writing driver plays in real time into a
# file): a sound that follows nothing starts with the device's first buffers, not after a
# lead of silence; a pause added after a sound keeps the rhythm exactly, counting the
# silence the device played while the timeline had run dry, also when the timeline is still
# playing; a pause that the device has already played in full is refused.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
[ -f "$BUILD_DIR/libswsdlaudio.a" ] || { echo "skipped: the window back end is not built"; exit 77; }
command -v pkg-config >/dev/null || { echo "skipped: pkg-config is not installed"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/check.cpp" <<'CPP'
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "console/sdl_audio/sdl_audio.h"

namespace {
constexpr int kRate = sw::SdlAudio::kSampleRateHz;
std::size_t samples(int ms) { return static_cast<std::size_t>(kRate) * ms / 1000; }
void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
}  // namespace

// One case a run: what happens on the timeline, then what keepSilence answered.
int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string_view what = argv[1];
  sw::SdlAudio audio("check");
  const std::vector<std::int16_t> click(26, 6000), tone(samples(200), 6000);
  int kept = -1;
  if (what == "alone") {
    audio.play(tone);
    sleepMs(300);
  } else if (what == "after-a-dry-spell") {
    audio.play(click);
    sleepMs(30);
    kept = audio.keepSilence(samples(300));
    audio.play(click);
    sleepMs(400);
  } else if (what == "while-playing") {
    audio.play(tone);
    kept = audio.keepSilence(samples(50));
    audio.play(click);
    sleepMs(400);
  } else if (what == "already-over") {
    audio.play(click);
    sleepMs(400);
    kept = audio.keepSilence(samples(60));
    audio.play(click);
    sleepMs(100);
  } else {
    return 2;
  }
  std::printf("%d\n", kept);
  return 0;
}
CPP
. "$SRC_DIR/tests/scripts/build_check.bash"
build_check "$work/check.cpp" "$work/check" "$BUILD_DIR/libswsdlaudio.a" "$BUILD_DIR/libswspeech.a" \
  "$BUILD_DIR/libswconsole.a" $(pkg-config --cflags --libs sdl2) -lpng -lpthread -ldl || { echo "FAIL: the check did not build"; exit 1; }

# CASE KEPT FIRST-START-AT-MOST SECOND-START-AFTER-FIRST (in samples; "-" for none; a range
# with "+": at least).
failures=0
while read -r name kept first second; do
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$name.raw" "$work/check" "$name" >"$work/$name.out" 2>"$work/$name.err" ||
    { echo "FAIL: $name: the check ended with status $?: $(cat "$work/$name.err")"; failures=$((failures + 1)); continue; }
  if ! python3 - "$work/$name.raw" "$(cat "$work/$name.out")" "$kept" "$first" "$second" "$name" <<'PY'; then
import array, sys
path, kept_got, kept, first, second, name = sys.argv[1:]
samples = array.array("h")
samples.frombytes(open(path, "rb").read())
starts = [i for i, v in enumerate(samples) if v != 0 and (i == 0 or samples[i - 1] == 0)]
problems = []
if kept != "-" and kept_got != kept:
    problems.append(f"keepSilence answered {kept_got}, not {kept}")
if not starts:
    problems.append("nothing was heard")
else:
    if starts[0] > int(first):
        problems.append(f"the first sound starts {starts[0]} samples into the stream, not within {first}")
    if second != "-":
        if len(starts) != 2:
            problems.append(f"{len(starts)} sounds heard, not 2")
        else:
            gap = starts[1] - starts[0]
            at_least = second.endswith("+")
            want = int(second.rstrip("+"))
            if gap < want if at_least else gap != want:
                problems.append(f"the second sound starts {gap} samples after the first, not {'at least ' if at_least else ''}{want}")
for p in problems:
    print(f"FAIL: {name}: {p}")
sys.exit(1 if problems else 0)
PY
    failures=$((failures + 1))
  fi
done <<'CASES'
alone - 1024 -
after-a-dry-spell 1 1024 13256
while-playing 1 1024 11025
already-over 0 1024 17640+
CASES
[ "$failures" -eq 0 ] || exit 1
echo "window_sound_rhythm: ok"

#!/usr/bin/env bash
# Builds everything and runs every test: the plain build, then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

bash "$here/scripts/install-deps.sh" test

echo "== Build and test"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j"$jobs"
ctest --test-dir "$here/build" -j"$jobs" --output-on-failure -E '^script\.'
# The window tests press real keys under Xvfb with timing of their own: one at a time, and a
# second try for one that a slow machine made miss its moment.
ctest --test-dir "$here/build" --output-on-failure -R '^script\.' --repeat until-pass:2

echo "== Build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$here" -B "$here/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DSW_SANITIZE=ON \
  -DSW_WITH_SDL=OFF >/dev/null
cmake --build "$here/build-sanitize" -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$here/build-sanitize" -j"$jobs" --output-on-failure -E '^script\.'

echo "== Short fuzzing runs (libFuzzer, with the sanitizers)"
# Optimised, so that a few seconds reach many inputs; the sanitizers stay on. A finding stops
# the script with the target's log; its input is kept under build-fuzz/findings/.
fuzz_targets=(draw_string_fuzz line_entry_fuzz puzzle_file_fuzz champ_file_fuzz)
CC=clang CXX=clang++ cmake -S "$here" -B "$here/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSW_FUZZ=ON -DSW_SANITIZE=ON -DSW_WITH_SDL=OFF >/dev/null
cmake --build "$here/build-fuzz" -j"$jobs" --target "${fuzz_targets[@]}"
fuzz_passed=0
for t in "${fuzz_targets[@]}"; do
  corpus="$here/build-fuzz/corpus/$t"
  findings="$here/build-fuzz/findings/$t/"
  mkdir -p "$corpus" "$findings"
  "$here/build-fuzz/bin/$t" -max_total_time="${FUZZ_SECONDS:-5}" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings" "$corpus" 2>"$here/build-fuzz/$t.log" ||
    { tail -n 40 "$here/build-fuzz/$t.log"; echo "fuzzing: $t found a fault (input in $findings)"; exit 1; }
  echo "$t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$here/build-fuzz/$t.log" | grep -o '[0-9]*$') inputs, no finding"
  fuzz_passed=$((fuzz_passed + 1))
done
echo "fuzzing: ${fuzz_passed} passed, 0 failed"

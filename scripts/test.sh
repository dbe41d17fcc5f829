#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the tests need, then builds and runs every test, stage by stage: the unit and
# scenario tests, the window tests under Xvfb, the web pages in headless chromium, all of the
# native tests again under AddressSanitizer and UndefinedBehaviorSanitizer (the window back
# end included), and a short run of each libFuzzer target. Every stage runs even when one
# before it failed. Each stage says what it found in a line; the full output goes to the log
# it names. The last line is `N passed, M failed` over all stages, after a line for each
# failed or skipped test or stage; the status is non-zero when anything failed.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
passed=0
failed=0
problems=()

# Without the packages no stage could run.
if ! bash "$here/scripts/install-deps.sh" test --log "$here/build/install-deps.log"; then
  echo "0 passed, 1 failed"
  exit 1
fi

# elapsed SECONDS: "1.5 min" or "40 s".
elapsed() {
  if [ "$1" -ge 90 ]; then echo "$(($1 / 60)).$(($1 % 60 / 6)) min"; else echo "$1 s"; fi
}

# build STAGE DIR "TARGETS" CMAKE-ARGS...: configures DIR and builds TARGETS (all when
# empty); on failure shows the end of its log and counts the stage as one failure.
build() {
  local stage="$1" dir="$2" log="$2/build.log" targets=()
  read -r -a targets <<<"$3"
  shift 3
  mkdir -p "$dir"
  if { cmake -S "$here" -B "$dir" "$@" &&
    cmake --build "$dir" -j"$jobs" ${targets[@]+--target "${targets[@]}"}; } >"$log" 2>&1; then
    return 0
  fi
  # The compiler's errors, or else the end of the log.
  grep -m 20 -E '(error|Error)[: ]' "$log" || tail -n 30 "$log"
  echo "$stage failed (log: $log)"
  problems+=("failed: $stage (log: $log)")
  failed=$((failed + 1))
  return 1
}

# run_ctest STAGE DIR [--alone] CTEST-ARGS...: runs the tests (with --alone one at a time),
# then counts them from CTest's JUnit record: each failed test shows the end of its output,
# each skipped one its reason.
run_ctest() {
  local stage="$1" dir="$2" slug start=$SECONDS line p=0 f=1 parallel="$jobs"
  shift 2
  if [ "${1:-}" = --alone ]; then
    parallel=1
    shift
  fi
  slug="$(echo "$stage" | tr -c 'a-z0-9\n' '-')"
  local log="$dir/$slug.log" junit="$dir/$slug.xml"
  rm -f "$junit" "$dir/$slug.counts"
  ctest --test-dir "$dir" -j"$parallel" --output-on-failure --output-junit "$junit" "$@" >"$log" 2>&1
  python3 - "$junit" "$stage" "$dir/$slug.counts" >"$dir/$slug.summary" 2>&1 <<'PY'
import sys
import xml.etree.ElementTree as ET
junit, stage, counts = sys.argv[1:]
try:
    cases = list(ET.parse(junit).getroot().iter("testcase"))
except (OSError, ET.ParseError) as e:
    sys.exit(f"failed: {stage}: no record of its tests ({e})")
passed = failed = 0
for case in cases:
    name, status = case.get("name"), case.get("status")
    out = case.findtext("system-out") or ""
    if status == "run":
        passed += 1
    elif status in ("notrun", "disabled"):
        # A script says "skipped: why"; GoogleTest prints "file:line: Skipped", then why.
        lines = out.splitlines()
        said = [l.strip()[len("skipped"):].lstrip(": ") for l in lines if l.strip().lower().startswith("skipped")]
        for i, l in enumerate(lines):
            if l.rstrip().endswith(": Skipped"):
                why = []
                for m in lines[i + 1:]:
                    if m.startswith("[  SKIPPED ]"):
                        break
                    why.append(m.strip())
                said = [" ".join(w for w in why if w) or "skipped"]
                break
        tag = case.find("skipped")
        reason = said[0] if said else (tag.get("message") if tag is not None else "") or "no reason given"
        print(f"skipped: {stage}: {name}: {reason}")
    else:
        failed += 1
        print(f"---- {name} failed; the end of its output:")
        print("\n".join(out.rstrip().splitlines()[-30:]))
        print(f"failed: {stage}: {name}")
open(counts, "w").write(f"{passed} {failed}\n")
PY
  while IFS= read -r line; do
    case "$line" in
      failed:* | skipped:*) problems+=("$line") ;;
      *) printf '%s\n' "$line" ;;
    esac
  done <"$dir/$slug.summary"
  read -r p f <"$dir/$slug.counts" 2>/dev/null || { p=0; f=1; problems+=("failed: $stage: its tests could not be counted (log: $log)"); }
  if [ "$((p + f))" -eq 0 ]; then
    f=1
    problems+=("failed: $stage: no tests ran (log: $log)")
  fi
  passed=$((passed + p))
  failed=$((failed + f))
  echo "$stage: $p passed, $f failed ($(elapsed $((SECONDS - start))); log: $log)"
}

echo "== Unit and scenario tests, window tests"
built=false
if build "the build" "$here/build" "" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON; then
  built=true
  run_ctest "unit and scenario tests" "$here/build" -E '^script\.'
  # The window and terminal tests press keys and time what they see and hear: they run one
  # at a time, after everything else, with no other test beside them.
  run_ctest "window tests" "$here/build" --alone -R '^script\.'
else
  problems+=("failed: unit and scenario tests, window tests: not run, the build failed")
fi

echo "== The web pages in a browser (chromium, headless)"
# tests/web/run.sh builds the pages (build-web/) and compares them with the driver of build/;
# it exits 77 with its reason when a browser, Node, npm or emscripten is missing.
web_tests() {
  local stage="web page tests" log="$here/build-web/web-tests.log" start=$SECONDS status line p=0 f=0
  mkdir -p "$here/build-web"
  bash "$here/tests/web/run.sh" "$here/build" >"$log" 2>&1
  status=$?
  if [ "$status" -eq 77 ]; then
    line="$(grep -m1 -o 'skipped: .*' "$log" | sed 's/^skipped: //')"
    problems+=("skipped: $stage: ${line:-no reason given}")
    echo "$stage: skipped ($(elapsed $((SECONDS - start))); log: $log)"
    return
  fi
  # One line per test ("ok   NAME", or "FAIL NAME" and its message), then "N passed, M failed".
  while IFS= read -r line; do
    case "$line" in
      "FAIL "*) problems+=("failed: $stage: ${line#FAIL }") ;;
    esac
  done <"$log"
  if line="$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$log" | tail -n 1)" && [ -n "$line" ]; then
    p="${line%% passed*}"
    f="${line#*passed, }"
    f="${f%% failed}"
    # Each failed test and its message.
    awk '/^FAIL /{shown=1; print; next} shown && /^     /{print; next} {shown=0}' "$log"
  fi
  if [ "$status" -ne 0 ] && [ "$f" -eq 0 ]; then
    # It stopped before its tests ended (a build that failed, a browser that did not start).
    tail -n 30 "$log"
    problems+=("failed: $stage: stopped with status $status (log: $log)")
    f=1
  elif [ "$((p + f))" -eq 0 ]; then
    problems+=("failed: $stage: no tests ran (log: $log)")
    f=1
  fi
  passed=$((passed + p))
  failed=$((failed + f))
  echo "$stage: $p passed, $f failed ($(elapsed $((SECONDS - start))); log: $log)"
}
if "$built"; then
  web_tests
else
  problems+=("failed: web page tests: not run, the build failed")
fi

echo "== The same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
sanitize="$here/build-sanitize"
mkdir -p "$sanitize"
# Memory that the system's X and sound libraries keep until the process ends is theirs (and
# GLib's: the speech service's client library leaves a string of it when no service runs).
printf 'leak:libX11.so\nleak:libxcb.so\nleak:libdbus-1.so\nleak:libasound.so\nleak:libpulse.so\nleak:libfontconfig.so\nleak:libglib-2.0.so\n' \
  >"$sanitize/lsan.supp"
if build "the sanitizer build" "$sanitize" "" -DCMAKE_BUILD_TYPE=Debug -DSW_SANITIZE=ON -DBUILD_TESTING=ON; then
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS="suppressions=$sanitize/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_ctest "sanitizers" "$sanitize" -E '^script\.'
  # As above: the tests that time real keys, frames and sound alone, after the others.
  run_ctest "sanitizers, window tests" "$sanitize" --alone -R '^script\.'
  unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
else
  problems+=("failed: sanitizers: not run, the build failed")
fi

echo "== Short fuzzing runs (libFuzzer, with the sanitizers)"
# Optimised, so that a few seconds reach many inputs; the sanitizers stay on. A finding
# shows the end of the target's log; its input is kept under build-fuzz/findings/.
fuzz="$here/build-fuzz"
fuzz_targets=()
for src in "$here"/tests/fuzz/*_fuzz.cpp; do
  [ -e "$src" ] && fuzz_targets+=("$(basename "$src" .cpp)")
done
if CC=clang CXX=clang++ build "the fuzzing build" "$fuzz" "${fuzz_targets[*]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSW_FUZZ=ON \
  -DSW_SANITIZE=ON -DSW_WITH_SDL=OFF -DBUILD_TESTING=ON; then
  for t in "${fuzz_targets[@]}"; do
    corpus="$fuzz/corpus/$t"
    findings="$fuzz/findings/$t/"
    mkdir -p "$corpus" "$findings"
    if "$fuzz/bin/$t" -max_total_time="${FUZZ_SECONDS:-5}" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$findings" "$corpus" >"$fuzz/$t.log" 2>&1; then
      echo "$t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$fuzz/$t.log" | grep -o '[0-9]*$') inputs, no finding"
      passed=$((passed + 1))
    else
      tail -n 30 "$fuzz/$t.log"
      problems+=("failed: fuzzing: $t found a fault (input in $findings, log: $fuzz/$t.log)")
      failed=$((failed + 1))
    fi
  done
else
  problems+=("failed: fuzzing: not run, the build failed")
fi

echo "== Summary"
for line in "${problems[@]}"; do echo "$line"; done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

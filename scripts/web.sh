#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game in a web page. `scripts/web.sh build` installs what the web build needs
# (`scripts/install-deps.sh web`: cmake, emscripten, Node.js), then compiles both programs
# with emscripten into build-web/: the site a static host serves (index.html offering both
# games, spinword.html and turnword.html with their scripts, WebAssembly, manifests and
# icons, page.js and the service worker). `scripts/web.sh serve [PORT]` builds, then serves
# that folder on 127.0.0.1 and prints the address.
#
# Quiet: a line of progress; the whole output of installing and building goes to
# build-web/web.log, whose end is shown when a step fails.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${SW_WEB_BUILD:-$here/build-web}"
command="${1:-build}"
log="$out/web.log"

failed() {
  echo >&2
  echo "web.sh: $1 failed; the end of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
}

# make's "[ 42%]" lines become one line that counts up; all of the output goes to the log.
# Nothing to build (only "Built target" lines): nothing is shown.
shown=""
show_percent() {
  local percent="${1#[}"
  percent="${percent%%%]*}"
  percent="${percent// /}"
  if [ -z "$shown" ]; then
    printf 'Building the web pages (log: %s)...' "$log"
    shown=0
  fi
  if [ -t 1 ] && [ "$percent" -gt "$shown" ]; then
    printf '\rBuilding the web pages (log: %s)... %d%%' "$log" "$percent"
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

build() {
  mkdir -p "$out"
  : >"$log"
  bash "$here/scripts/install-deps.sh" web --log "$log" || exit 1
  if ! command -v emcmake >/dev/null 2>&1; then
    echo "web.sh: emscripten (emcmake, emcc) is not installed" >&2
    exit 77
  fi
  # emcc's JavaScript optimiser loads Debian's Node modules (acorn).
  if [ -d /usr/share/nodejs ]; then export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"; fi
  emcmake cmake -S "$here/web" -B "$out/cmake" -DCMAKE_BUILD_TYPE=MinSizeRel >>"$log" 2>&1 ||
    failed "configuring the web build"
  set -o pipefail
  cmake --build "$out/cmake" -j"${SW_WEB_JOBS_BUILD:-$(nproc)}" 2>&1 | progress || failed "building the web pages"
  for file in index.html service-worker.js spinword.html spinword.js spinword.wasm turnword.html turnword.js turnword.wasm; do
    [ -s "$out/$file" ] || { echo "web.sh: $out/$file was not made" >&2; exit 1; }
  done
  echo "The site is in $out: index.html offers both games"
}

case "$command" in
  build) build ;;
  serve)
    build
    port="${2:-8000}"
    echo "Serving $out at http://127.0.0.1:$port/ (both games)"
    cd "$out"
    exec python3 -m http.server --bind 127.0.0.1 "$port"
    ;;
  *) echo "usage: $0 [build|serve [PORT]]" >&2; exit 2 ;;
esac

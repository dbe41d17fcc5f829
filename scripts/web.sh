#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game in a web page. `scripts/web.sh build` compiles both programs with emscripten into
# build-web/ (spinword.html and turnword.html, each with its script and WebAssembly, the
# puzzles bundled); `scripts/web.sh serve [PORT]` builds, then serves that folder on
# 127.0.0.1 and prints the address.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${SW_WEB_BUILD:-$here/build-web}"
command="${1:-build}"

build() {
  if ! command -v emcmake >/dev/null 2>&1; then
    echo "web.sh: emscripten (emcmake, emcc) is not installed" >&2
    exit 77
  fi
  mkdir -p "$out"
  # emcc's JavaScript optimiser loads Debian's Node modules (acorn).
  if [ -d /usr/share/nodejs ]; then export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"; fi
  emcmake cmake -S "$here/web" -B "$out/cmake" -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
  cmake --build "$out/cmake" -j"$(nproc)"
  for page in spinword turnword; do
    for file in "$page.html" "$page.js" "$page.wasm"; do
      [ -s "$out/$file" ] || { echo "web.sh: $out/$file was not made" >&2; exit 1; }
    done
  done
}

case "$command" in
  build) build ;;
  serve)
    build
    port="${2:-8000}"
    echo "Serving $out at http://127.0.0.1:$port/spinword.html and http://127.0.0.1:$port/turnword.html"
    cd "$out"
    exec python3 -m http.server --bind 127.0.0.1 "$port"
    ;;
  *) echo "usage: $0 [build|serve [PORT]]" >&2; exit 2 ;;
esac

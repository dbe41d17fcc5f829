#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The web page's tests in Debian's chromium (headless), driven by puppeteer-core from npm;
# nothing downloads a browser. `tests/web/run.sh [NATIVE_BUILD]`: builds the pages (scripts/
# web.sh build) and, in NATIVE_BUILD (default build/), the headless driver whose pictures the
# page must show. Exits 77 with a reason when chromium, node, npm or emscripten is missing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
native="${1:-$here/build}"
pages="${SW_WEB_BUILD:-$here/build-web}"
chromium="${SW_CHROMIUM:-/usr/bin/chromium}"

skip() { echo "tests/web: skipped: $1"; exit 77; }
[ -x "$chromium" ] || skip "no chromium at $chromium"
command -v node >/dev/null 2>&1 || skip "node is not installed"
command -v npm >/dev/null 2>&1 || skip "npm is not installed"
command -v emcmake >/dev/null 2>&1 || skip "emscripten is not installed"

SW_WEB_BUILD="$pages" bash "$here/scripts/web.sh" build >/dev/null
if [ ! -x "$native/bin/driver" ] || [ ! -s "$native/data/SPINWORD.DAT" ]; then
  cmake -S "$here" -B "$native" >/dev/null
fi
cmake --build "$native" -j"$(nproc)" --target driver puzzletool puzzle_data >/dev/null

# puppeteer-core in a cache folder of the page build, as the lock file fixes it.
modules="$pages/node"
mkdir -p "$modules"
if ! cmp -s "$here/tests/web/package-lock.json" "$modules/package-lock.json" || [ ! -d "$modules/node_modules/puppeteer-core" ]; then
  cp "$here/tests/web/package.json" "$here/tests/web/package-lock.json" "$modules/"
  (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
cp "$here/tests/web/browser_tests.mjs" "$modules/"
export PUPPETEER_SKIP_DOWNLOAD=1 SW_CHROMIUM="$chromium"
exec node "$modules/browser_tests.mjs" "$pages" "$native/bin/driver" "$native/data"

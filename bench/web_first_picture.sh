#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The web page's first picture against a bare canvas page's, in headless chromium (see
# bench/web_first_picture.mjs): builds the pages (scripts/web.sh build) and puppeteer-core as
# the web tests have it, then takes LOADS loads of each in turn.
#   bash bench/web_first_picture.sh [LOADS]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
pages="${SW_WEB_BUILD:-$here/build-web}"
loads="${1:-15}"
for tool in node npm emcmake; do
  command -v "$tool" >/dev/null || { echo "needs $tool"; exit 77; }
done
[ -x "${SW_CHROMIUM:-/usr/bin/chromium}" ] || { echo "needs chromium"; exit 77; }
SW_WEB_BUILD="$pages" bash "$here/scripts/web.sh" build
modules="$pages/node"
mkdir -p "$modules"
if ! cmp -s "$here/tests/web/package-lock.json" "$modules/package-lock.json" || [ ! -d "$modules/node_modules/puppeteer-core" ]; then
  cp "$here/tests/web/package.json" "$here/tests/web/package-lock.json" "$modules/"
  (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
cp "$here/bench/web_first_picture.mjs" "$modules/"
exec node "$modules/web_first_picture.mjs" "$pages" "$loads"

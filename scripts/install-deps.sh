#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the game needs: `install-deps.sh play` for building and
# playing, `install-deps.sh web` for building the web pages (scripts/web.sh),
# `install-deps.sh package` for building the Debian packages (debian/; `apt-get build-dep ./`
# then brings the build dependencies), `install-deps.sh test` for the tests and the package
# check as well (all of the others included). Only missing packages are installed,
# quietly: one line of progress here, apt's own output in the log (--log FILE, by default
# build/install-deps.log). Not root: sudo when there is one; otherwise one line naming what
# is missing and the command that installs it, and status 1. Root in a checkout of another
# user (as that command has it run) writes nothing there: the log goes to a temporary file,
# which the progress line names.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Building and playing.
# Spoken play speaks through the player's speech service (libspeechd-dev) or eSpeak NG
# (libespeak-ng-dev, with its voices in espeak-ng-data); the build leaves out what is missing,
# but the game as shipped can speak. The English word list that puzzletool check brings along
# and the computer players' word list are made from wamerican's (with wamerican-small's words
# as the common ones).
play_packages=(
  cmake make g++ pkg-config
  libsdl2-dev libpng-dev libncurses-dev
  libspeechd-dev libespeak-ng-dev espeak-ng-data
  wamerican wamerican-small
)
# The web pages: emscripten's compiler, CMake and make to drive it, and Node.js, which runs
# emscripten's JavaScript optimiser and the build step that draws the icons.
web_packages=(
  cmake make emscripten nodejs
)
# Building the Debian packages: dpkg-buildpackage (dpkg-dev, which also gives the build
# flags), the compiler and make it requires (build-essential), debhelper, `file` (which
# debhelper runs on what it installs), lintian to check the result.
package_packages=(
  build-essential dpkg-dev debhelper file lintian
)
# The tests: GoogleTest, Google Benchmark, clang with its sanitizer and fuzzer runtime (the
# release's default version: `clang` and `libclang-rt-dev` follow it together), and the
# window tests' virtual X screen, keys and pictures; the terminal tests' tmux, and the real
# terminal (xterm and its font) pictured on the virtual screen; spoken play's own speech
# service (speech-dispatcher, started by the test for its own user); the web pages' compiler, and
# the browser and Node (with npm for puppeteer-core) that test them; the package check's
# Debian packaging tools and the validators of its desktop entries and metainfo; strace to
# stop a program at a chosen file call in the tests that kill it there; an OpenSSH server
# and client for the terminal game played over SSH.
test_packages=(
  googletest libgtest-dev libbenchmark-dev
  clang libclang-rt-dev
  xvfb xauth xdotool x11-apps imagemagick python3
  tmux xterm fonts-dejavu-core
  speech-dispatcher
  emscripten chromium nodejs npm
  desktop-file-utils appstream
  strace
  openssh-server openssh-client
)

usage() { echo "usage: $0 play|web|package|test [--log FILE]" >&2; exit 2; }
[ $# -ge 1 ] || usage
case "$1" in
  play) wanted=("${play_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  package) wanted=("${package_packages[@]}") ;;
  test) wanted=("${play_packages[@]}" "${web_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *) usage ;;
esac
what="$1"
shift
log="$here/build/install-deps.log"
while [ $# -gt 0 ]; do
  case "$1" in
    --log) [ $# -ge 2 ] || usage; log="$2"; shift 2 ;;
    *) usage ;;
  esac
done

# One query for all of them: fast enough to run before every start of the game.
declare -A status=()
while read -r name state; do
  status["$name"]="$state"
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${wanted[@]}" 2>/dev/null || true)
missing=()
for p in "${wanted[@]}"; do
  [ "${status[$p]:-}" = installed ] || missing+=("$p")
done
# A name that an installed package provides is there too (a Node.js build of its own may
# bring npm, and then conflicts with Debian's npm package).
if [ ${#missing[@]} -gt 0 ]; then
  declare -A provided=()
  while read -r state provides; do
    [ "$state" = installed ] || continue
    IFS=',' read -r -a names <<<"$provides"
    for name in "${names[@]}"; do
      name="${name# }"
      name="${name%% *}"
      [ -n "$name" ] && provided["$name"]=1
    done
  done < <(dpkg-query -W -f='${db:Status-Status} ${Provides}\n' 2>/dev/null || true)
  still=()
  for p in "${missing[@]}"; do
    [ -n "${provided[$p]:-}" ] || still+=("$p")
  done
  missing=(${still[@]+"${still[@]}"})
fi
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    echo "Missing packages: ${missing[*]}. Install them as root: su -c 'bash $here/scripts/install-deps.sh $what'" >&2
    exit 1
  fi
fi

# Root must not leave files of its own in another user's checkout: the log goes elsewhere.
if [ "$(id -u)" -eq 0 ] && [ "$(stat -c %u "$here")" -ne 0 ]; then
  case "$(realpath -m "$log")" in
    "$(realpath "$here")"/*) log="$(mktemp "${TMPDIR:-/tmp}/install-deps.XXXXXX.log")" ;;
  esac
fi
mkdir -p "$(dirname "$log")"
: >>"$log"
failed() {
  echo >&2
  echo "Installing packages failed; the end of $log:" >&2
  tail -n 20 "$log" >&2
  exit 1
}
# apt's machine-readable progress (APT::Status-Fd) becomes one line that counts up; all
# else goes to the log.
show_progress() {
  local label="$1" line kind percent shown=-1
  while IFS= read -r line; do
    case "$line" in
      dlstatus:* | pmstatus:*)
        kind="${line%%:*}"
        percent="$(echo "$line" | cut -d: -f3)"
        percent="${percent%%.*}"
        # Downloading is the first half, unpacking and setting up the second.
        if [ "$kind" = dlstatus ]; then percent=$((percent / 2)); else percent=$((50 + percent / 2)); fi
        if [ -t 1 ] && [ "$percent" -gt "$shown" ]; then
          printf '\r%s %d%%' "$label" "$percent"
          shown="$percent"
        fi
        ;;
      *) printf '%s\n' "$line" >>"$log" ;;
    esac
  done
}

echo "== apt-get update ($(date))" >>"$log"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q >>"$log" 2>&1 || failed
count="$(apt-get install -s -q --no-install-recommends "${missing[@]}" 2>>"$log" | grep -c '^Inst ')" || failed
label="Installing $count packages (log: $log)..."
[ -t 1 ] || printf '%s' "$label"
echo "== apt-get install ${missing[*]}" >>"$log"
if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    -o APT::Status-Fd=1 "${missing[@]}" 2>>"$log" | show_progress "$label"; then
  failed
fi
if [ -t 1 ]; then printf '\r%s done\n' "$label"; else echo " done"; fi

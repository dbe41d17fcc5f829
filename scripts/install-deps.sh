#!/usr/bin/env bash
# Installs the Debian packages the game needs: `install-deps.sh play` for building and
# playing, `install-deps.sh test` for the tests as well. Only missing packages are installed;
# sudo is used when not running as root.
set -euo pipefail

play_packages=(cmake make g++ pkg-config libsdl2-dev libpng-dev googletest libgtest-dev)
test_packages=("${play_packages[@]}" libbenchmark-dev clang libclang-rt-14-dev xvfb xdotool
               x11-apps imagemagick python3 lintian desktop-file-utils appstream dpkg-dev)

case "${1:-play}" in
  play) wanted=("${play_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  *) echo "usage: $0 play|test" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}" >&2
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian packages as a packager and a player get them: copies the tree (its
# tracked files and the new ones not ignored, as they are now) into a folder of its own,
# installs the packaging tools (scripts/install-deps.sh package) and the build dependencies
# (`apt-get build-dep ./`), builds the source and binary packages with
# `dpkg-buildpackage -us -uc` (debian/: debhelper, CMake, Debian's build flags, the games
# layout), checks them with lintian --pedantic on the .changes (no error, no warning), the
# source for build folders, the speech libraries as recommendations only, the desktop entries
# with desktop-file-validate and the metainfo with appstreamcli; then installs the package
# with apt without its recommendations (the game must start without spoken play's libraries),
# starts SPINWORD from its desktop entry's Exec line under an Xvfb of its own, sees the first
# question (the window's screenshot against the installed driver's picture of it), removes
# the package and checks that the player's data folder is left as it was.
# Run as root from the repository, after scripts/install-deps.sh test. Ends with
# "package-check: PASS" (status 0) or "package-check: FAIL: why" (status 1).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The window tests' helpers: the virtual X screen, waiting for the window, its pictures.
# shellcheck source=../tests/scripts/window_helpers.bash
source "$here/tests/scripts/window_helpers.bash"
trap - ERR
work="$(mktemp -d)"
at_exit 'rm -rf "$work"'
fail() {
  [ ! -s "$work/game.err" ] || cat "$work/game.err"
  echo "package-check: FAIL: $*"
  exit 1
}
step() { echo "== $*"; }
[ "$(id -u)" -eq 0 ] || fail "run it as root (it installs the build dependencies and the package)"
# The installed game finds its bundled puzzles through /proc/self/exe.
[ -e /proc/self/exe ] || fail "/proc is not mounted"
bash "$here/scripts/install-deps.sh" package --log "$work/install-deps.log" || fail "installing the packaging tools"
for tool in dpkg-buildpackage lintian file desktop-file-validate appstreamcli Xvfb xdotool compare convert python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/install-deps.sh test)"
done

step "Building the source and binary packages (in $work/spinword)"
# dpkg-buildpackage writes its packages beside the tree: a copy keeps them out of the repository.
src="$work/spinword"
mkdir "$src"
if git -C "$here" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$here" ls-files -z --cached --others --exclude-standard | (cd "$here" && tar --null --ignore-failed-read -cf - -T - 2>/dev/null) |
    tar -xf - -C "$src" || fail "copying the tree"
else
  tar -C "$here" --exclude='./build*' -cf - . | tar -xf - -C "$src" || fail "copying the tree"
fi
(cd "$src" && DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q ./) >"$work/build-dep.log" 2>&1 ||
  { tail -n 20 "$work/build-dep.log"; fail "apt-get build-dep ./"; }
(cd "$src" && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc) >"$work/build.log" 2>&1 ||
  { tail -n 30 "$work/build.log"; fail "dpkg-buildpackage -us -uc"; }
version="$(cd "$src" && dpkg-parsechangelog -S Version)"
arch="$(dpkg --print-architecture)"
changes="$work/spinword_${version}_$arch.changes"
deb="$work/spinword_${version}_$arch.deb"
for made in "$changes" "$deb" "$work/spinword_$version.dsc" "$work/spinword_$version.tar.xz"; do
  [ -f "$made" ] || fail "dpkg-buildpackage made no $(basename "$made")"
done
echo "$deb"

step "Checking them"
lintian --display-info --pedantic "$changes" >"$work/lintian.txt" 2>&1 || true
grep -v '^running with root privileges' "$work/lintian.txt" | sed 's/^/  /' || true
! grep -q '^[EW]: ' "$work/lintian.txt" || fail "lintian reports errors or warnings"
! tar -tJf "$work/spinword_$version.tar.xz" | grep -qE '^spinword/(build[^/]*|node_modules)/' ||
  fail "the source package holds a build folder"
# Spoken play's libraries are opened only when a voice is asked for: recommended, not
# required, and the speech service suggested.
depends="$(dpkg-deb -f "$deb" Depends)"
for package in libspeechd2 libespeak-ng1; do
  dpkg-deb -f "$deb" Recommends | tr ',' '\n' | grep -q "^ *$package\( \|$\)" || fail "the package does not recommend $package"
  ! tr ',' '\n' <<<"$depends" | grep -q "^ *$package\( \|$\)" || fail "the package depends on $package"
done
dpkg-deb -f "$deb" Suggests | grep -q 'speech-dispatcher' || fail "the package does not suggest speech-dispatcher"
mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
desktop_files=("$work/unpacked/usr/share/applications/"*.desktop)
desktop-file-validate "${desktop_files[@]}" || fail "desktop-file-validate"
appstreamcli validate --no-net "$work/unpacked/usr/share/metainfo/"*.metainfo.xml >"$work/appstream.txt" 2>&1 ||
  { cat "$work/appstream.txt"; fail "appstreamcli validate"; }
grep -qx 'Exec=/usr/games/spinword' "$work/unpacked/usr/share/applications/org.spinword.spinword.desktop" ||
  fail "the desktop entry does not start /usr/games/spinword"

step "Installing it with apt"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  { tail -n 20 "$work/apt.log"; fail "apt-get install"; }
dpkg-query -W -f='${Status}' spinword | grep -q "install ok installed" || fail "the package is not installed"
entry=/usr/share/applications/org.spinword.spinword.desktop
[ -f "$entry" ] || fail "no desktop entry $entry"
exec_line="$(sed -n 's/^Exec=//p' "$entry" | head -n 1 | sed 's/ *%[fFuUdDnNickvm]//g')"
[ -n "$exec_line" ] || fail "the desktop entry has no Exec line"
echo "Exec=$exec_line"

step "Starting SPINWORD from the desktop entry under Xvfb"
player="$work/player"        # the player's home; the game starts in it, as from a menu
mkdir -m 700 "$player"
under_xvfb
# Screenshots at the screen's own size, to compare with the driver's picture.
(cd "$player" && exec env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/games HOME="$player" DISPLAY="$DISPLAY" \
   SDL_AUDIODRIVER=dummy SW_SCREENSHOT_SIZE=native sh -c "exec $exec_line" >"$work/game.out" 2>"$work/game.err") &
PROGRAM_PID=$!
at_exit '[ -z "${PROGRAM_PID:-}" ] || kill "$PROGRAM_PID" 2>/dev/null'
await_window SPINWORD
window="$WINDOW"
data="$player/.local/share/spinword"
[ -f "$data/SPINWORD.DAT" ] || fail "the data folder $data was not seeded"
cmp -s "$data/SPINWORD.DAT" /usr/share/games/spinword/SPINWORD.DAT || fail "the seeded puzzle file is not the installed one"
# The window's own screenshots (Ctrl+F5, saved in the data folder) until one is the driver's
# picture of the first question.
mkdir "$work/driver"
cp /usr/share/games/spinword/SPINWORD.DAT "$work/driver/"
printf 'run\npng %s\nquit\n' "$work/first.png" | /usr/games/spinword-driver --edition spinword --dir "$work/driver" \
  >"$work/driver.txt" 2>&1 || fail "the installed driver failed: $(tail -n 3 "$work/driver.txt")"
PROGRAM_DIR="$data"
until_picture 20 "$work/first.png" "$work/window.png"
echo "the first question is on the screen"
# The window's icon is the installed icon: the wheel, its hub at the centre.
icon_centre="$(python3 - "$window" <<'PY'
import ctypes, os, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                 ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
d = x.XOpenDisplay(os.environ["DISPLAY"].encode())
kind, fmt, count, left, data = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
x.XGetWindowProperty(d, int(sys.argv[1]), x.XInternAtom(d, b"_NET_WM_ICON", 0), 0, 1 << 20, 0, 0,
                     ctypes.byref(kind), ctypes.byref(fmt), ctypes.byref(count), ctypes.byref(left), ctypes.byref(data))
if count.value < 2 or not data.value:
    print("none")
    sys.exit()
words = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))  # 32-bit items arrive as longs
w, h = words[0], words[1]
p = words[2 + (h // 2) * w + w // 2] & 0xFFFFFFFF
print("%dx%d %d,%d,%d" % (w, h, (p >> 16) & 255, (p >> 8) & 255, p & 255))
PY
)"
png_centre="$(convert /usr/share/icons/hicolor/64x64/apps/spinword.png -format '%[fx:int(255*p{32,32}.r)],%[fx:int(255*p{32,32}.g)],%[fx:int(255*p{32,32}.b)]' info:)"
[ "$icon_centre" = "64x64 $png_centre" ] || fail "the window's icon ($icon_centre) is not the installed icon (64x64 $png_centre)"
echo "the window's icon is the wheel ($icon_centre)"
kill -TERM "$PROGRAM_PID" 2>/dev/null || true
wait "$PROGRAM_PID" 2>/dev/null || true
PROGRAM_PID=""

step "Removing the package"
# The player's folder as it was, with a change the player made, must outlive the package.
printf 'the player was here\n' >"$data/NOTES.TXT"
(cd "$data" && find . -printf '%p %m %s\n' | sort && sha256sum SPINWORD.DAT NOTES.TXT) >"$work/before.txt"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q spinword >"$work/purge.log" 2>&1 ||
  { tail -n 20 "$work/purge.log"; fail "apt-get purge"; }
! dpkg-query -W -f='${Status}' spinword 2>/dev/null | grep -q "install ok installed" || fail "the package is still installed"
[ ! -e /usr/games/spinword ] || fail "/usr/games/spinword is still there"
(cd "$data" && find . -printf '%p %m %s\n' | sort && sha256sum SPINWORD.DAT NOTES.TXT) >"$work/after.txt" ||
  fail "the data folder is gone"
diff "$work/before.txt" "$work/after.txt" || fail "removing the package changed the player's data folder"
echo "package-check: PASS"

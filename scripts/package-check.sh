#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian package as a player gets it: builds the .deb in a play-only build folder
# (build-package/, the tests off, Debian's build flags), checks it with lintian (no error, no
# warning), desktop-file-validate and appstreamcli, installs it with apt (which brings its
# dependencies), starts SPINWORD from its desktop entry's Exec line under an Xvfb of its own,
# sees the first question (the window's screenshot against the installed driver's picture of
# it), then removes the package and checks that the player's data folder is left as it was.
# Run as root (or with sudo) from the repository, after scripts/install-deps.sh test. Ends
# with "package-check: PASS" (status 0) or "package-check: FAIL: why" (status 1).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-package"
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
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# The installed game finds its bundled puzzles through /proc/self/exe.
[ -e /proc/self/exe ] || fail "/proc is not mounted"
for tool in cmake cpack dpkg-buildflags lintian desktop-file-validate appstreamcli Xvfb xdotool compare convert python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/install-deps.sh test)"
done

step "Building the package (play-only, in $build)"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$here" -B "$build" -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >"$work/configure.log" 2>&1 || { tail -n 20 "$work/configure.log"; fail "configuring"; }
cmake --build "$build" -j"$(nproc)" >"$work/build.log" 2>&1 || { tail -n 30 "$work/build.log"; fail "building"; }
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB) >"$work/cpack.log" 2>&1 || { tail -n 20 "$work/cpack.log"; fail "cpack"; }
debs=("$build"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single package: ${debs[*]}"
deb="${debs[0]}"
echo "$deb"

step "Checking it"
lintian --display-info --pedantic "$deb" >"$work/lintian.txt" 2>&1 || true
grep -v '^running with root privileges' "$work/lintian.txt" | sed 's/^/  /' || true
! grep -q '^[EW]: ' "$work/lintian.txt" || fail "lintian reports errors or warnings"
mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
desktop_files=("$work/unpacked/usr/share/applications/"*.desktop)
desktop-file-validate "${desktop_files[@]}" || fail "desktop-file-validate"
appstreamcli validate --no-net "$work/unpacked/usr/share/metainfo/"*.metainfo.xml >"$work/appstream.txt" 2>&1 ||
  { cat "$work/appstream.txt"; fail "appstreamcli validate"; }

step "Installing it with apt"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  { tail -n 20 "$work/apt.log"; fail "apt-get install"; }
dpkg-query -W -f='${Status}' spinword | grep -q "install ok installed" || fail "the package is not installed"
# Spoken play's libraries are opened only when a voice is first asked for: the package must
# bring them itself, and they must be where the programs look.
for wanted in "ESPEAK libespeak-ng1 libespeak-ng.so.1" "SPEECHD libspeechd2 libspeechd.so.2"; do
  read -r found package soname <<<"$wanted"
  grep -q "^${found}_FOUND:INTERNAL=1" "$build/CMakeCache.txt" || continue
  dpkg-deb -f "$deb" Depends | tr ',' '\n' | grep -q "^ *$package\( \|$\)" || fail "the package does not depend on $package"
  ldconfig -p | grep -q "^[[:space:]]*$soname " || fail "$soname is not installed with the package"
done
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
printf 'run\npng %s\nquit\n' "$work/first.png" | /usr/games/driver --edition spinword --dir "$work/driver" \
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
DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -q spinword >"$work/purge.log" 2>&1 ||
  { tail -n 20 "$work/purge.log"; fail "apt-get purge"; }
! dpkg-query -W -f='${Status}' spinword 2>/dev/null | grep -q "install ok installed" || fail "the package is still installed"
[ ! -e /usr/games/spinword ] || fail "/usr/games/spinword is still there"
(cd "$data" && find . -printf '%p %m %s\n' | sort && sha256sum SPINWORD.DAT NOTES.TXT) >"$work/after.txt" ||
  fail "the data folder is gone"
diff "$work/before.txt" "$work/after.txt" || fail "removing the package changed the player's data folder"
echo "package-check: PASS"

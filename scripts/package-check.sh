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
work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package-check: FAIL: $*"; exit 1; }
step() { echo "== $*"; }
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# The installed game finds its bundled puzzles through /proc/self/exe.
[ -e /proc/self/exe ] || fail "/proc is not mounted"
for tool in cmake cpack dpkg-buildflags lintian desktop-file-validate appstreamcli Xvfb xdotool compare; do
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
entry=/usr/share/applications/org.spinword.spinword.desktop
[ -f "$entry" ] || fail "no desktop entry $entry"
exec_line="$(sed -n 's/^Exec=//p' "$entry" | head -n 1 | sed 's/ *%[fFuUdDnNickvm]//g')"
[ -n "$exec_line" ] || fail "the desktop entry has no Exec line"
echo "Exec=$exec_line"

step "Starting SPINWORD from the desktop entry under Xvfb"
player="$work/player"        # the player's home; the game starts in it, as from a menu
mkdir -m 700 "$player"
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
read -r -t 30 display <"$work/display" || true
[ -n "$display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=":$display"
(cd "$player" && exec env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/games HOME="$player" DISPLAY="$DISPLAY" \
   SDL_AUDIODRIVER=dummy sh -c "exec $exec_line" >"$work/game.out" 2>"$work/game.err") &
game_pid=$!
window="$(timeout 20 xdotool search --sync --name '^SPINWORD$' 2>/dev/null | head -n 1)" || true
[ -n "$window" ] || { cat "$work/game.err"; fail "no SPINWORD window appeared"; }
data="$player/.local/share/spinword"
[ -f "$data/SPINWORD.DAT" ] || fail "the data folder $data was not seeded"
cmp -s "$data/SPINWORD.DAT" /usr/share/games/spinword/SPINWORD.DAT || fail "the seeded puzzle file is not the installed one"
# The window's own screenshot (Ctrl+F5, saved in the data folder) against the driver's
# picture of the first question; the two may differ only by the blinking text cursor.
xdotool mousemove 600 500
xdotool windowfocus --sync "$window" 2>/dev/null || true
mkdir "$work/driver"
cp /usr/share/games/spinword/SPINWORD.DAT "$work/driver/"
printf 'run\npng %s\nquit\n' "$work/first.png" | /usr/games/driver --edition spinword --dir "$work/driver" \
  >"$work/driver.txt" 2>&1 || fail "the installed driver failed: $(tail -n 3 "$work/driver.txt")"
shot=""
for attempt in 1 2 3; do
  sleep 0.5
  xdotool key ctrl+F5
  for i in $(seq 1 30); do
    shots=("$data"/SPINWORD-[0-9][0-9][0-9][0-9].png)
    if [ -e "${shots[0]}" ]; then shot="${shots[0]}"; break 2; fi
    sleep 0.1
  done
done
[ -n "$shot" ] || fail "Ctrl+F5 saved no picture in the data folder"
sleep 0.2
mv "$shot" "$work/window.png"
differ="$({ compare -metric AE "$work/window.png" "$work/first.png" null: 2>&1 || true; } | sed 's/ .*//')"
[ "$differ" -le 16 ] 2>/dev/null || fail "the window does not show the first question ($differ pixels differ)"
echo "the first question is on the screen ($differ pixels differ, the cursor)"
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
kill -TERM "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
game_pid=""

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

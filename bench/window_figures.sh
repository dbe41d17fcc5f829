#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Figures of SPINWORD in a window, under a virtual X screen:
#   1. start-up: from launching the program to its window existing, being mapped, and
#      showing its first picture (the first grab of the window that is not all black);
#      a poller reads the window's pixels every 2 ms, over several launches, by turns with
#      the floor: the least SDL program with the same window hints (bin/sdl_window_floor);
#   2. peak memory (VmHWM) after the set-up and after a few spins;
#   3. CPU time (all threads, from /proc/PID/schedstat) during a spin and while the turn
#      menu waits.
#   bash bench/window_figures.sh [BUILD_DIR] [LAUNCHES]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$(cd "${1:-$here/build}" && pwd)"
LAUNCHES="${2:-5}"
for tool in xvfb-run xdotool python3; do
  command -v "$tool" >/dev/null || { echo "needs $tool"; exit 77; }
done
for program in spinword sdl_window_floor; do
  [ -x "$BUILD_DIR/bin/$program" ] || { echo "no $BUILD_DIR/bin/$program"; exit 77; }
done
if [ -z "${SW_UNDER_XVFB:-}" ]; then
  SW_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$BUILD_DIR" "$LAUNCHES"
fi

work="$(mktemp -d)"
trap 'kill "${pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$BUILD_DIR/data/SPINWORD.DAT" "$work/"

# ---- 1. Start-up ----
startup="$(python3 - "$BUILD_DIR/bin/spinword" "$work" "$LAUNCHES" "$BUILD_DIR/bin/sdl_window_floor" <<'PY'
import ctypes, os, statistics, subprocess, sys, time

program, folder, launches, floor = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                         ctypes.POINTER(ctypes.c_uint)]
x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x.XFree.argtypes = [ctypes.c_void_p]

class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]

class Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_uint8)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]

x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(WindowAttributes)]
x.XGetImage.restype = ctypes.POINTER(Image)
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
# A window that goes away under the poller gives an X error; it must not end the poller.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
x.XSetErrorHandler(ERROR_HANDLER)
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
d = x.XOpenDisplay(None)
root = x.XDefaultRootWindow(d)
IS_VIEWABLE, Z_PIXMAP = 2, 2

def find_window(title):
    r, p, n = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_uint()
    kids = ctypes.POINTER(ctypes.c_ulong)()
    if not x.XQueryTree(d, root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(kids), ctypes.byref(n)):
        return None
    found = None
    for i in range(n.value):
        name = ctypes.c_char_p()
        if x.XFetchName(d, kids[i], ctypes.byref(name)) and name.value:
            if name.value == title:
                found = kids[i]
            x.XFree(name)
    if kids:
        x.XFree(kids)
    return found

def lit(window, attrs):
    # One row across the middle of the window: the first screen is grey on blue there.
    img = x.XGetImage(d, window, 0, attrs.height // 2, attrs.width, 1, ~0 & 0xFFFFFFFFFFFFFFFF, Z_PIXMAP)
    if not img:
        return False
    im = img.contents
    width, step = im.width, im.bits_per_pixel // 8
    row = ctypes.string_at(im.data, im.bytes_per_line)
    x.XFree(im.data)
    x.XFree(img)
    return any(row[i] or row[i + 1] or row[i + 2] for i in range(0, width * step, step))

def launch(command, title):
    """Seconds from the launch to the window created, mapped and lit, or None."""
    start = time.monotonic()
    proc = subprocess.Popen(command, cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window, t_created, t_mapped, got = None, None, None, None
    try:
        while time.monotonic() - start < 10:
            now = time.monotonic() - start
            if window is None:
                window = find_window(title)
                if window is not None:
                    t_created = now
            if window is not None:
                attrs = WindowAttributes()
                if x.XGetWindowAttributes(d, window, ctypes.byref(attrs)) and attrs.map_state == IS_VIEWABLE:
                    if t_mapped is None:
                        t_mapped = now
                    if lit(window, attrs):
                        got = (t_created, t_mapped, now)
                        break
            time.sleep(0.002)
    finally:
        proc.terminate()
        proc.wait()
    time.sleep(0.2)
    return got

env = dict(os.environ, SDL_AUDIODRIVER="dummy")
game_runs, floor_runs = [], []
# The game and the floor (the least SDL program with the same window hints) by turns.
for _ in range(launches):
    got = launch([program], b"SPINWORD")
    if got:
        game_runs.append(got)
    got = launch([floor, "FLOOR"], b"FLOOR")
    if got:
        floor_runs.append(got)
if not game_runs or not floor_runs:
    sys.exit("the window never showed a picture")
ms = lambda v: f"{1000 * statistics.median(v):.0f} ms (range {1000 * min(v):.0f} to {1000 * max(v):.0f})"
for i, what in enumerate(["window created", "window mapped", "first picture"]):
    game = [r[i] for r in game_runs]
    low = [r[i] for r in floor_runs]
    ratio = statistics.median(game) / statistics.median(low)
    print(f"{what}|{ms(game)}; floor {ms(low)}; {ratio:.2f}x")
print(f"launches|{len(game_runs)} of {launches} (floor {len(floor_runs)})")
PY
)"

# ---- 2 and 3. A game with a few spins ----
(cd "$work" && SDL_AUDIODRIVER=dummy exec "$BUILD_DIR/bin/spinword" >/dev/null 2>&1) &
pid=$!
window="$(timeout 10 xdotool search --sync --name '^SPINWORD$' | head -n 1)"
press() { xdotool key --window "$window" --delay 30 "$@"; sleep 0.3; }
cpu_ns() { awk '{print $1}' "/proc/$pid/schedstat"; }
now_s() { date +%s.%N; }
# CPU share of one core over SECONDS from now.
cpu_share() {
  local c0 c1 t0 t1
  c0="$(cpu_ns)"; t0="$(now_s)"
  sleep "$1"
  c1="$(cpu_ns)"; t1="$(now_s)"
  awk -v c="$((c1 - c0))" -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.1f%% of one core (%.0f ms in %.1f s)", 100 * c / 1e9 / (t1 - t0), c / 1e6, t1 - t0 }'
}
hwm() { awk '/^VmHWM/ {printf "%.1f MB", $2 / 1024}' "/proc/$pid/status"; }

sleep 0.5
press n; press n; press 1; press a n n Return
sleep 6  # set-up, its pause and the start flash
hwm_setup="$(hwm)"
idle_cpu="$(cpu_share 2)"
spin_cpu=()
for letter in t n s; do
  xdotool key --window "$window" F1
  spin_cpu+=("$(cpu_share 1.3)")  # the spin itself takes about 1.5 s
  sleep 1
  press "$letter"  # the letter prompt, or a key the turn menu ignores
  sleep 3          # the letter shown, or the miss jingle
done
hwm_spins="$(hwm)"
rss_now="$(awk '/^VmRSS/ {printf "%.1f MB", $2 / 1024}' "/proc/$pid/status")"

printf '\n%-44s %s\n' "SPINWORD in a window (Xvfb 1280x1024)" ""
printf '%-44s %s\n' "--------------------------------------------" "------------------------------"
while IFS='|' read -r what value; do printf '%-44s %s\n' "start-up: $what" "$value"; done <<<"$startup"
printf '%-44s %s\n' "peak memory (VmHWM) after the set-up" "$hwm_setup"
printf '%-44s %s\n' "peak memory (VmHWM) after 3 spins" "$hwm_spins"
printf '%-44s %s\n' "resident memory (VmRSS) after 3 spins" "$rss_now"
printf '%-44s %s\n' "CPU while the turn menu waits (2 s)" "$idle_cpu"
for i in "${!spin_cpu[@]}"; do printf '%-44s %s\n' "CPU during spin $((i + 1)) (first 1.3 s)" "${spin_cpu[$i]}"; done

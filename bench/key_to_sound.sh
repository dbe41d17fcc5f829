#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Key to sound: the time from a key press to the first sample of the sound it makes, heard
# through a PulseAudio null sink, for SPINWORD at the turn menu (a key the menu does not take
# sounds its 523 Hz beep) beside the least SDL program that plays a tone at a key
# (bin/sdl_sound_floor, with a buffer of 512 samples, the game's own, and of 256). The game
# is pressed twice a round: after a quiet spell, when the key opens the sound device again
# ("device closed"), and 0.7 s later, the device open and the timeline run dry ("device
# open"), which is the floor's case: it keeps its device open all along. A private
# PulseAudio of the bench's own user serves a null sink; its monitor is recorded with parec,
# each block stamped with the time it came, and the key is pressed through XTest under a
# virtual X screen. The presses alternate between the programs; each figure is the median
# over the presses, and the game's is also given as a ratio to the 512-sample floor.
#   bash bench/key_to_sound.sh [BUILD_DIR] [PRESSES]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$(cd "${1:-$here/build}" && pwd)"
PRESSES="${2:-20}"
for tool in xvfb-run xdotool pulseaudio parec pactl python3; do
  command -v "$tool" >/dev/null || { echo "needs $tool"; exit 77; }
done
for program in spinword sdl_sound_floor; do
  [ -x "$BUILD_DIR/bin/$program" ] || { echo "no $BUILD_DIR/bin/$program"; exit 77; }
done
if [ -z "${SW_UNDER_XVFB:-}" ]; then
  SW_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$BUILD_DIR" "$PRESSES"
fi

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The sound server: this user's own, in the work folder, with nothing but a null sink.
mkdir -p "$work/pulse"
HOME="$work/pulse" XDG_RUNTIME_DIR="$work/pulse" PULSE_RUNTIME_PATH="$work/pulse" \
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=file:"$work/pulse.log" \
  --load="module-null-sink sink_name=bench" \
  --load="module-native-protocol-unix socket=$work/pulse/socket auth-anonymous=1" 2>/dev/null &
pids+=($!)
export PULSE_SERVER="unix:$work/pulse/socket"
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { echo "the sound server did not start (log: $work/pulse.log)"; exit 1; }
export SDL_AUDIODRIVER=pulseaudio

# The game, at its first turn menu.
printf '%-20s%-40s' "THING" "A RED APPLE" >"$work/SPINWORD.DAT"
(cd "$work" && exec "$BUILD_DIR/bin/spinword" >"$work/game.out" 2>&1) &
pids+=($!)
game_pid=$!
"$BUILD_DIR/bin/sdl_sound_floor" 512 >"$work/floor512.out" 2>&1 &
pids+=($!)
floor512_pid=$!
"$BUILD_DIR/bin/sdl_sound_floor" 256 >"$work/floor256.out" 2>&1 &
pids+=($!)
floor256_pid=$!

python3 - "$PRESSES" "$game_pid" "$floor512_pid" "$floor256_pid" <<'PY'
import ctypes, os, statistics, subprocess, sys, threading, time

presses = int(sys.argv[1])
pids = {"SPINWORD": int(sys.argv[2]), "floor, 512 samples": int(sys.argv[3]), "floor, 256 samples": int(sys.argv[4])}
runs = {"SPINWORD, device closed": "SPINWORD", "SPINWORD, device open": "SPINWORD",
        "floor, 512 samples": "floor, 512 samples", "floor, 256 samples": "floor, 256 samples"}
RATE = 44100

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
display = x11.XOpenDisplay(None)

def keycode(name):
    return x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))

def press(name):
    code = keycode(name)
    xtst.XTestFakeKeyEvent(display, code, 1, 0)
    x11.XFlush(display)
    moment = time.monotonic()
    xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XFlush(display)
    return moment

def window_of(pid):
    for _ in range(100):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True, text=True).stdout.split()
        if out:
            return out[0]
        time.sleep(0.1)
    sys.exit(f"no window of process {pid}")

def focus(window):
    subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True)
    subprocess.run(["xdotool", "windowfocus", "--sync", window], capture_output=True)
    time.sleep(0.2)

# The monitor of the null sink, each block stamped with the time it came.
recorder = subprocess.Popen(["parec", "-d", "bench.monitor", "--format=s16le", "--rate=44100", "--channels=1",
                             "--latency-msec=2", "--raw"], stdout=subprocess.PIPE)
samples = bytearray()
blocks = []  # (time it came, samples up to its end)
def record():
    fd = recorder.stdout.fileno()
    while True:
        data = os.read(fd, 512)
        if not data:
            return
        now = time.monotonic()
        samples.extend(data)
        blocks.append((now, len(samples) // 2))
threading.Thread(target=record, daemon=True).start()

def sample_time(index):
    for came, end in blocks:
        if end > index:
            return came - (end - index - 1) / RATE
    return None

def onset_after(moment, timeout=0.7):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        time.sleep(0.05)
    # The first loud sample that came after the key.
    start = next((end for came, end in blocks if came >= moment), None)
    if start is None:
        return None
    start = max(0, start - 4096)
    values = memoryview(bytes(samples)).cast("h")
    for i in range(start, len(values)):
        if abs(values[i]) > 1000:
            t = sample_time(i)
            if t is not None and t >= moment:
                return t - moment
    return None

windows = {name: window_of(pid) for name, pid in pids.items()}
# To the game's first turn menu: no instructions, no sound off, one player named A, and
# through the set-up screen; then the start flash plays out.
focus(windows["SPINWORD"])
for key in ["n", "n", "1", "a", "n", "n", "Return"]:
    press(key)
    time.sleep(0.3)
time.sleep(8)

figures = {name: [] for name in runs}
for n in range(presses):
    # The game's device is let go after 3 quiet seconds.
    time.sleep(3.2)
    for name, program in runs.items():
        if name != "SPINWORD, device open":
            focus(windows[program])
        moment = press("x")
        latency = onset_after(moment)
        if latency is not None:
            figures[name].append(latency * 1000)
recorder.kill()

floor = statistics.median(figures["floor, 512 samples"]) if figures["floor, 512 samples"] else None
for name, values in figures.items():
    if not values:
        print(f"{name}: no sound heard")
        continue
    line = f"{name}: key to sound {statistics.median(values):.1f} ms (median of {len(values)}, {min(values):.1f} to {max(values):.1f})"
    if name.startswith("SPINWORD") and floor:
        line += f", {statistics.median(values) / floor:.2f}x the 512-sample floor"
    print(line)
PY

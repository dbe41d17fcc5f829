#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where SPINWORD's start-up goes, step by step, beside the floor (bin/sdl_window_floor): each
# program is launched under a virtual X screen with bench/floor/first_frame_probe.c preloaded,
# which notes the time of each step from the launch (the libraries loaded, main, SDL_Init,
# the window made, its surface, the first picture handed to the window system) and ends the
# program there. The launches alternate, game and floor; each step's figure is the median
# over the launches of the time it took since the step before, and the first picture's is
# the median time from the launch.
#   bash bench/startup_steps.sh [BUILD_DIR] [LAUNCHES]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$(cd "${1:-$here/build}" && pwd)"
LAUNCHES="${2:-30}"
for tool in xvfb-run python3 cc; do
  command -v "$tool" >/dev/null || { echo "needs $tool"; exit 77; }
done
for program in spinword sdl_window_floor; do
  [ -x "$BUILD_DIR/bin/$program" ] || { echo "no $BUILD_DIR/bin/$program"; exit 77; }
done
if [ -z "${SW_UNDER_XVFB:-}" ]; then
  SW_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$BUILD_DIR" "$LAUNCHES"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cc -O2 -shared -fPIC -o "$work/probe.so" "$here/bench/floor/first_frame_probe.c" -ldl
cp "$BUILD_DIR/data/SPINWORD.DAT" "$work/"

python3 - "$work" "$LAUNCHES" "$BUILD_DIR/bin/spinword" "$BUILD_DIR/bin/sdl_window_floor" <<'PY'
import os, statistics, subprocess, sys, time

folder, launches, game, floor = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
STEPS = ["loaded", "main", "SDL_Init>", "SDL_Init<", "SDL_CreateWindow>", "SDL_CreateWindow<",
         "SDL_GetWindowSurface>", "SDL_GetWindowSurface<", "SDL_UpdateWindowSurface>", "first picture"]
NAMES = {"loaded": "libraries loaded", "main": "to main", "SDL_Init>": "to SDL_Init",
         "SDL_Init<": "SDL_Init", "SDL_CreateWindow>": "to SDL_CreateWindow",
         "SDL_CreateWindow<": "SDL_CreateWindow (made and mapped)",
         "SDL_GetWindowSurface>": "to the first frame", "SDL_GetWindowSurface<": "the window's surface",
         "SDL_UpdateWindowSurface>": "drawing the first frame",
         "first picture": "handing it to the window system"}

def launch(program):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", LD_PRELOAD=os.path.join(folder, "probe.so"))
    env["SW_PROBE_T0"] = str(time.monotonic_ns())
    done = subprocess.run([program], cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          timeout=20)
    marks = {}
    for line in done.stderr.decode(errors="replace").splitlines():
        if line.startswith("@@ "):
            step, _, ms = line[3:].rpartition(" ")
            marks.setdefault(step, float(ms))
    time.sleep(0.1)
    return marks if "first picture" in marks else None

runs = {game: [], floor: []}
for _ in range(launches):
    for program in (game, floor):
        marks = launch(program)
        if marks:
            runs[program].append(marks)
if not runs[game] or not runs[floor]:
    sys.exit("no first picture was shown")

def step_ms(program, i):
    step, before = STEPS[i], STEPS[i - 1] if i > 0 else None
    values = [m[step] - (m[before] if before else 0) for m in runs[program] if step in m and (not before or before in m)]
    return statistics.median(values) if values else None

print(f"SPINWORD's start-up against the floor, {len(runs[game])} and {len(runs[floor])} launches (Xvfb 1280x1024)")
print(f"{'step (median ms since the step before)':44s} {'SPINWORD':>9s} {'floor':>9s} {'more':>7s}")
for i, step in enumerate(STEPS):
    g, f = step_ms(game, i), step_ms(floor, i)
    show = lambda v: f"{v:9.2f}" if v is not None else f"{'-':>9s}"
    more = f"{g - f:+7.2f}" if g is not None and f is not None else f"{'':7s}"
    print(f"{NAMES[step]:44s} {show(g)} {show(f)} {more}")
g = statistics.median(m["first picture"] for m in runs[game])
f = statistics.median(m["first picture"] for m in runs[floor])
print(f"{'from the launch to the first picture':44s} {g:9.2f} {f:9.2f} {g - f:+7.2f}  {g / f:.2f}x")
PY

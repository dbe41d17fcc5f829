#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# F1 to F10 held with Shift, Ctrl or Alt are keys of their own (codes 84 to 113), never the
# turn menu's F1 to F5: at SPINWORD's menu each is a wrong key, answered by the 523 Hz tone
# for 6 ticks, and none spins, buys, guesses, switches the sound off or ends the game; F1
# still spins afterwards. The same in the window (real key presses, heard through SDL's
# file-writing sound driver) and through the driver (the codes themselves). Ctrl+F5 is the
# window's screenshot key and is left out.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/window_helpers.bash"
begin_window_test spinword
one_puzzle_file spinword

window_keys=() codes=()
for n in 1 2 3 4 5 6 7 8 9 10; do
  window_keys+=("shift+F$n") codes+=("0,$((83 + n))")
  [ "$n" -eq 5 ] || window_keys+=("ctrl+F$n") codes+=("0,$((93 + n))")
  window_keys+=("alt+F$n") codes+=("0,$((103 + n))")
done
count=${#window_keys[@]}

# The driver: each code at the menu, one at a time.
script="$(first_turn_lines spinword ANN)
png $work/driver/menu.png
sounds"
for code in "${codes[@]}"; do
  script+="
key $code
run"
done
script+="
sounds
screen"
driver_session spinword "$work/driver" "$script"
# What sounded from the first wrong-key tone on (the start flash's clicks come before it).
sed -n '/^tone 523 6$/,$p' "$work/driver/driver.txt" >"$work/driver/after.txt"
tones="$(grep -c '^tone 523 6$' "$work/driver/after.txt" || true)"
[ "$tones" -eq "$count" ] || fail "the driver: $tones wrong-key tones for $count keys: $(head -c 300 "$work/driver/after.txt")"
! grep -q '^click' "$work/driver/after.txt" || fail "the driver: a shifted function key spun the wheel"

# The window: the same keys pressed for real, from the menu once the first round's beep has
# ended (a tone that follows it at once would join it).
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" start_program spinword "$work/window"
keys_to_first_turn spinword ANN
until_picture 30 "$work/driver/menu.png" "$work/menu.png"
await_quiet "$work/sound.raw" 0.3
# Each answer takes 7 ticks; then F1, queued behind them, must still spin.
from="$(sound_bytes "$work/sound.raw")"
keys "${window_keys[@]}" F1
await_quiet "$work/sound.raw" 0.6 "$from"
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "a shifted function key ended the game"
close_window
wait_exit 5

python3 - "$work/sound.raw" "$count" <<'PY' || fail "the shifted function keys did not each give the wrong-key tone"
import array, sys
RATE = 44100
samples = array.array("h")
samples.frombytes(open(sys.argv[1], "rb").read())
count = int(sys.argv[2])
sounds, start, last = [], None, None
for i, v in enumerate(samples):
    if v == 0:
        continue
    if start is not None and i - last > RATE * 0.0015:
        sounds.append((start, last + 1))
        start = None
    if start is None:
        start = i
    last = i
if start is not None:
    sounds.append((start, last + 1))

def hz(a, b):
    rises = [i for i in range(a, b - 1) if samples[i] < 0 <= samples[i + 1]]
    return (len(rises) - 1) * RATE / (rises[-1] - rises[0]) if len(rises) > 2 else 0

wrong_key = [k for k, (a, b) in enumerate(sounds) if abs((b - a) / RATE - 6 / 18.2) < 0.002 and abs(hz(a, b) - 523) < 3]
clicks = [k for k, (a, b) in enumerate(sounds) if (b - a) / RATE < 0.003]
problems = []
if len(wrong_key) != count:
    problems.append(f"{len(wrong_key)} wrong-key tones for {count} keys")
if wrong_key and any(wrong_key[0] < k < wrong_key[-1] for k in clicks):
    problems.append("the wheel spun among them")
if not wrong_key or not any(k > wrong_key[-1] for k in clicks):
    problems.append("F1 did not spin afterwards")
for p in problems:
    print("  " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
no_messages "$work/window/stderr.txt"
echo "window_modifier_keys: ok ($count keys)"

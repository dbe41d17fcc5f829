#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# An editing session of SPINWORD in a real window: a puzzle is added (its phrase typed with
# one Shift+letter, which gives a small letter while Caps Lock is held on, and is stored as a
# capital), then found on the viewer's first page. The page is the same picture as the headless game's for the same keys,
# the puzzle file has grown by exactly that record, and Quit ends the program with status 0.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/window_helpers.bash"
begin_window_test spinword
# A small puzzle file: 60-byte records, a 20-byte category and a 40-byte phrase.
printf '%-20s%-40s' "PHRASE" "HELLO WORLD" "PERSON" "ALAN TURING" "THING" "A RED APPLE" >"$work/before.dat"
cp "$work/before.dat" "$work/window/SPINWORD.DAT"
cp "$work/before.dat" "$work/driver/SPINWORD.DAT"
printf '%-20s%-40s' "ANIMAL" "RED FOX" >"$work/added.dat"

driver_session spinword "$work/driver" "run
text N
run
text Y
run
text 1
run
text ANIMAL
key Enter
run
text RED fOX
key Enter
run
text 2
run
text 3
run
text 1
key Enter
run
png $work/driver/viewer.png
screen
key Esc
run
text 5
run
text 4
run"
grep -q '^ 4  ANIMAL               RED FOX ' "$work/driver/driver.txt" ||
  fail "the headless viewer does not list the new puzzle as number 4"
grep -q '^exited 0$' "$work/driver/driver.txt" || fail "the headless editor did not end with status 0"

start_program spinword "$work/window"
keys n          # no instructions
keys y          # edit the puzzles
keys 1          # add a puzzle
keys a n i m a l Return
keys r e d space shift+f o x Return
keys 2          # the EDIT menu
keys 3          # view
keys 1 Return   # from puzzle 1

until_picture 10 "$work/driver/viewer.png" "$work/viewer.png"
[ "$(size_of "$work/viewer.png")" = "640x400" ] || fail "the viewer picture is $(size_of "$work/viewer.png")"

# The file holds the old records unchanged and the new one after them, exactly once.
file="$work/window/SPINWORD.DAT"
[ "$(stat -c %s "$file")" -eq 240 ] || fail "the puzzle file has $(stat -c %s "$file") bytes, not 240"
cmp -s -n 180 "$file" "$work/before.dat" || fail "adding a puzzle changed the records before it"
tail -c 60 "$file" | cmp -s - "$work/added.dat" || fail "the added record is \"$(tail -c 60 "$file")\""

keys Escape     # back to the EDIT menu
keys 5          # the main menu
keys 4          # quit
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "Quit ended the program with status $EXIT_STATUS"
cmp -s "$file" "$work/driver/SPINWORD.DAT" || fail "the puzzle file differs from the headless editor's"
no_messages "$work/window/stderr.txt"
echo "window_editor: ok"

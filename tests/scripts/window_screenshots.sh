#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Ctrl+F5 saves what the player sees, in the 4:3 shape: the 640 x 400 text screen and
# TURNWORD's 640 x 350 board both as 1280 x 960 pictures, the same as the window shows them
# at that size and the same screens as the headless game's. Each is a new file in the
# working folder, named on the standard error; a name taken by a dangling link is passed
# over, and nothing is made where the link points.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/window_helpers.bash"
begin_window_test spinword
[ -x "$BUILD_DIR/bin/turnword" ] || { echo "skipped: this build has no window programs"; exit 77; }
unset SW_SCREENSHOT_SIZE  # the pictures as a player gets them
one_puzzle_file turnword
cp "$BUILD_DIR/data/SPINWORD.DAT" "$work/window/"
cp "$BUILD_DIR/data/SPINWORD.DAT" "$work/driver/"

driver_session spinword "$work/driver" "run
png $work/driver/first.png"
driver_session turnword "$work/driver" "$(first_turn_lines turnword A)
png $work/driver/board.png"

# shot NAME OUT: Ctrl+F5, then moves the picture saved as NAME to OUT once whole.
shot() {
  local deadline=$((SECONDS + 10))
  xdotool key ctrl+F5
  while [ "$SECONDS" -le "$deadline" ]; do
    if [ -e "$work/window/$1" ] && tail -c 12 "$work/window/$1" | grep -qa IEND; then
      mv "$work/window/$1" "$2"
      return 0
    fi
    sleep 0.05
  done
  fail "Ctrl+F5 saved no $1: $(ls "$work/window")"
}

# enlarged SHOT NATIVE: the RMSE between SHOT brought down to NATIVE's size and NATIVE.
enlarged_error() {
  convert "$1" -filter box -resize "$(size_of "$2")!" "$work/small.png"
  { compare -metric RMSE "$work/small.png" "$2" null: 2>&1 || true; } | sed 's/.*(\(.*\))/\1/'
}

# seen_as SHOT NATIVE WHAT: SHOT is 1280 x 960, shows what the window shows, and is the
# headless game's NATIVE picture enlarged.
seen_as() {
  local n error
  [ "$(size_of "$1")" = "1280x960" ] || fail "$3: the screenshot is $(size_of "$1"), not 1280x960"
  import -window "$WINDOW" "$work/window_now.png"
  [ "$(size_of "$work/window_now.png")" = "1280x960" ] || fail "the window is $(size_of "$work/window_now.png")"
  n="$(differing "$1" "$work/window_now.png")"
  # The text cursor may blink between the two: at most one enlarged underline.
  [ "$n" -le 200 ] || fail "$3: the screenshot differs from the window in $n pixels"
  error="$(enlarged_error "$1" "$2")"
  python3 -c "import sys; sys.exit(0 if float('$error') < 0.015 else 1)" ||
    fail "$3: the screenshot is not the screen enlarged (RMSE $error)"
}

# SPINWORD's first question, on the text screen. The first name is a dangling link into
# another folder (made once the program is up: its first screenshot tells it is).
start_program spinword "$work/window"
mkdir "$work/elsewhere"
ln -s "$work/elsewhere/planted.png" "$work/window/SPINWORD-0001.png"
shot SPINWORD-0002.png "$work/text.png"
[ ! -e "$work/elsewhere/planted.png" ] || fail "the screenshot was written through a link"
[ -L "$work/window/SPINWORD-0001.png" ] || fail "the link was replaced"
seen_as "$work/text.png" "$work/driver/first.png" "the text screen"
grep -qx "SPINWORD: screenshot saved as $work/window/SPINWORD-0002.png" "$work/window/stderr.txt" ||
  fail "the saved picture was not named: $(cat "$work/window/stderr.txt")"
close_window
wait_exit 5
rm "$work/window/SPINWORD-0001.png"

# With a pictures folder the picture goes there (the desktop's folder, found at each
# screenshot), and the title says where for two seconds; the screen stays as it was.
start_program spinword "$work/window"
title() { xdotool getwindowname "$WINDOW" 2>/dev/null || true; }
# await_title TEXT SECONDS: until the window's title is TEXT; prints the seconds it took.
await_title() {
  local started=$SECONDS deadline=$((SECONDS + $2))
  until [ "$(title)" = "$1" ]; do
    [ "$SECONDS" -le "$deadline" ] || fail "the title is \"$(title)\", not \"$1\""
    sleep 0.05
  done
  echo $((SECONDS - started))
}
mkdir -p "$HOME/.config" "$HOME/Pictures" "$HOME/My Shots"
printf 'XDG_DESKTOP_DIR="$HOME/Desktop"\nXDG_PICTURES_DIR="$HOME/My Shots"\n' >"$HOME/.config/user-dirs.dirs"
await_title SPINWORD 5 >/dev/null  # the note of start_program's own screenshot goes
import -window "$WINDOW" "$work/before.png"
xdotool key ctrl+F5
await_title "SPINWORD - screenshot saved as ~/My Shots/SPINWORD-0001.png" 5 >/dev/null
noted=$(date +%s%N)
[ -f "$HOME/My Shots/SPINWORD-0001.png" ] || fail "no picture in the pictures folder: $(ls -A "$HOME/My Shots")"
[ -z "$(ls "$HOME/Pictures")" ] || fail "the picture went to ~/Pictures although the desktop names another folder"
shots=("$work/window/"*-[0-9][0-9][0-9][0-9].png)
[ ! -e "${shots[0]}" ] || fail "a picture was left in the folder the game plays in: ${shots[*]}"
await_title SPINWORD 5 >/dev/null
shown_ms=$((($(date +%s%N) - noted) / 1000000))
[ "$shown_ms" -ge 1500 ] && [ "$shown_ms" -le 3500 ] || fail "the title's note stayed $shown_ms ms, not about 2 s"
import -window "$WINDOW" "$work/after.png"
[ "$(differing "$work/before.png" "$work/after.png")" -le 200 ] || fail "the screen changed with the screenshot"
grep -qx "SPINWORD: screenshot saved as $HOME/My Shots/SPINWORD-0001.png" "$work/window/stderr.txt" ||
  fail "the saved picture was not named on standard error: $(cat "$work/window/stderr.txt")"
# Without the desktop's folder, ~/Pictures.
rm "$HOME/.config/user-dirs.dirs"
xdotool key ctrl+F5
await_title "SPINWORD - screenshot saved as ~/Pictures/SPINWORD-0001.png" 5 >/dev/null
close_window
wait_exit 5
rm -rf "$HOME/.config" "$HOME/Pictures" "$HOME/My Shots"

# TURNWORD's board.
start_program turnword "$work/window"
keys_to_first_turn turnword A
# Once the board shows (each picture taken is moved away, so each is TURNWORD-0001.png).
deadline=$((SECONDS + 30))
until shot TURNWORD-0001.png "$work/board.png" &&
  python3 -c "import sys; sys.exit(0 if float('$(enlarged_error "$work/board.png" "$work/driver/board.png")') < 0.015 else 1)"; do
  [ "$SECONDS" -lt "$deadline" ] || break
  sleep 0.1
done
seen_as "$work/board.png" "$work/driver/board.png" "TURNWORD's board"
close_window
wait_exit 5
no_messages "$work/window/stderr.txt"
echo "window_screenshots: ok"

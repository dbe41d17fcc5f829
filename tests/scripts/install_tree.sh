#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What `cmake --install` puts in a prefix (and that the desktop entries, metainfo and manual
# pages name the folders of the prefix they were installed in, for two prefixes), and the
# installed programs' behaviour before the game starts: --help and --version for every
# program, the usage errors, --write-settings, and the data folder an installed game plays
# in when started elsewhere (made 0700, seeded once, never overwritten, refused when unsafe,
# never written through a link).
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")"
[ -n "$version" ] || fail "no project version in the build's cache"
prefix="$work/prefix"
cmake --install "$BUILD_DIR" --prefix "$prefix" >"$work/install.txt" || fail "cmake --install failed"

# ---- The file list ----
games=()
for game in spinword turnword spinword-tty turnword-tty; do
  [ -x "$BUILD_DIR/bin/$game" ] && games+=("$game")
done
gamesdir=bin
[ ! -d "$prefix/games" ] || gamesdir=games
{
  for program in "${games[@]}" spinword-driver puzzletool; do echo "$gamesdir/$program"; done
  echo share/doc/spinword/LICENSE
  echo share/doc/spinword/NEWS
  echo share/doc/spinword/settings.example
  echo share/games/spinword/SPINWORD.DAT
  # The word list of puzzletool check, made when the build found wamerican's.
  [ ! -f "$BUILD_DIR/data/english-words" ] || echo share/games/spinword/english-words
  echo share/games/turnword/TURNWORD.DAT
  echo share/man/man1/spinword-driver.1.gz
  echo share/man/man1/puzzletool.1.gz
  echo share/man/man6/spinword.6.gz
  echo share/man/man6/turnword.6.gz
  echo share/man/man6/spinword-tty.6.gz
  echo share/man/man6/turnword-tty.6.gz
  if [ -x "$BUILD_DIR/bin/spinword" ]; then
    for game in spinword turnword; do
      echo "share/applications/org.spinword.$game.desktop"
      echo "share/metainfo/org.spinword.$game.metainfo.xml"
      for size in 16 32 48 64 128 256; do echo "share/icons/hicolor/${size}x$size/apps/$game.png"; done
    done
  fi
} | sort >"$work/expected.txt"
(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/installed.txt"
diff "$work/expected.txt" "$work/installed.txt" >"$work/diff.txt" ||
  fail "the installed files differ from the list (< missing, > not expected):
$(cat "$work/diff.txt")"
# Nothing of the tests or benchmarks, and every program runs from the prefix.
for program in "${games[@]}" spinword-driver puzzletool; do
  [ -x "$prefix/$gamesdir/$program" ] || fail "$program is not executable"
done
cmp -s "$prefix/share/doc/spinword/LICENSE" "$SRC_DIR/LICENSE" || fail "the installed licence is not LICENSE"

# ---- Each install names its own folders ----
# The same build installed in a second prefix: the entries start that prefix's programs and
# the manual pages name that prefix's files (none of the other prefix's).
other="$work/other place"
cmake --install "$BUILD_DIR" --prefix "$other" >/dev/null || fail "cmake --install --prefix \"$other\" failed"
for where in "$prefix" "$other"; do
  not_here="$other"
  [ "$where" = "$other" ] && not_here="$prefix"
  if [ -x "$BUILD_DIR/bin/spinword" ]; then
    for game in spinword turnword; do
      entry="$where/share/applications/org.spinword.$game.desktop"
      for key in Exec TryExec; do
        grep -qxF "$key=$where/$gamesdir/$game" "$entry" ||
          fail "$entry: $key is not $where/$gamesdir/$game: $(grep "^$key=" "$entry")"
      done
    done
  fi
  page="$(gzip -dc "$where/share/man/man6/spinword.6.gz")"
  grep -qF "$where/share/games/spinword/SPINWORD.DAT" <<<"$page" ||
    fail "spinword(6) in $where does not name $where/share/games/spinword/SPINWORD.DAT in FILES"
  grep -qF "$not_here" <<<"$page" && fail "spinword(6) in $where names the other prefix"
  gzip -dc "$where/share/man/man1/spinword-driver.1.gz" | grep -q '^\.B spinword-driver$' ||
    fail "the driver's manual page in $where is not that of spinword-driver"
done
[ -x "$BUILD_DIR/bin/driver" ] || fail "the build tree has no bin/driver"
if [ -x "$BUILD_DIR/bin/spinword" ]; then
  for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh test installs it)"
  done
  desktop-file-validate "$prefix"/share/applications/*.desktop || fail "desktop-file-validate"
  appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml >"$work/appstream.txt" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstream.txt")"
  for game in spinword turnword; do
    grep -qx "StartupWMClass=$game" "$prefix/share/applications/org.spinword.$game.desktop" ||
      fail "the $game entry's StartupWMClass is not the window's class ($game)"
  done
fi
for size in 16 256; do
  [ "$(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" \
      "$prefix/share/icons/hicolor/${size}x$size/apps/spinword.png" 2>/dev/null || echo none)" = "${size}x$size" ] ||
    [ ! -x "$BUILD_DIR/bin/spinword" ] || fail "the ${size}px icon is not ${size}x$size"
done

# ---- --help, --version, the usage error ----
# Answered before anything else: no window (the display is unreachable), no data folder.
home="$work/home"
mkdir "$home"
run() {  # run PROGRAM ARGS...: status, standard output and error in $work/{out,err}.txt
  local status=0
  (cd "$home" && env -u WAYLAND_DISPLAY DISPLAY=:none SDL_VIDEODRIVER=none HOME="$home" \
     XDG_DATA_HOME="$home/data" timeout 10 "$@" >"$work/out.txt" 2>"$work/err.txt") || status=$?
  echo "$status"
}
declare -A version_text=([spinword]=" (SPINWORD V.1.5S)" [turnword]=" (TURNWORD V.15.0S)"
                         [spinword-tty]=" (SPINWORD V.1.5S)" [turnword-tty]=" (TURNWORD V.15.0S)"
                         [spinword-driver]="" [puzzletool]="")
declare -A version_name=([spinword-driver]=driver)
for program in "${games[@]}" spinword-driver puzzletool; do
  path="$prefix/$gamesdir/$program"
  [ "$(run "$path" --version)" = 0 ] || fail "$program --version: status $(run "$path" --version)"
  [ "$(cat "$work/out.txt")" = "${version_name[$program]:-$program} $version${version_text[$program]}" ] ||
    fail "$program --version says \"$(cat "$work/out.txt")\""
  [ "$(run "$path" --help)" = 0 ] || fail "$program --help failed"
  grep -q -- "--help" "$work/out.txt" || fail "$program --help does not show the usage"
  [ ! -s "$work/err.txt" ] || fail "$program --help wrote to standard error: $(cat "$work/err.txt")"
done
# --help and --version wherever they stand; a usage error is one line with the hint, status 2,
# in every program.
declare -A message_name=([spinword-driver]=driver)
for program in "${games[@]}" spinword-driver puzzletool; do
  path="$prefix/$gamesdir/$program"
  for args in "--bogus --help" "extra --help" "--volume --help"; do
    # shellcheck disable=SC2086
    status="$(run "$path" $args)"
    [ "$status" = 0 ] && grep -q -- "--help" "$work/out.txt" || fail "$program $args: status $status, not the help"
  done
  bad=("--bogus" "--help=x" "-x")
  case "$program" in
    puzzletool) bad+=("export" "import a") ;;
    spinword-driver) bad+=("--edition" "--edition spinword --dir" "--edition spinword --dir /tmp extra") ;;
    *-tty) bad+=("extra" "--volume" "--letter-seconds" "-- --help" "--speak off" "--palette" "--palette=blue" "--quadrants=4") ;;
    *) bad+=("extra" "--volume" "--letter-seconds" "-- --help" "--speak off" "--palette=on") ;;
  esac
  for args in "${bad[@]}"; do
    # shellcheck disable=SC2086
    status="$(run "$path" $args)"
    name="${message_name[$program]:-$program}"
    [ "$status" = 2 ] || fail "$program $args: status $status, not 2"
    [ "$(wc -l <"$work/err.txt")" = 1 ] || fail "$program $args: not one line: $(cat "$work/err.txt")"
    grep -q "^$name: .*(try $name --help)\$" "$work/err.txt" ||
      fail "$program $args: the message does not name $name with the hint: $(cat "$work/err.txt")"
    [ ! -s "$work/out.txt" ] || fail "$program $args wrote to standard output"
  done
done
[ "$(run "$prefix/$gamesdir/puzzletool")" = 2 ] || fail "puzzletool without a command: not status 2"

# --write-settings: the settings in force as a new file with a comment line for each; an
# existing file or a link is left as it is; "-" writes to standard output. No game starts.
if [ -x "$prefix/$gamesdir/spinword-tty" ]; then
  tty_game="$prefix/$gamesdir/spinword-tty"
  settings="$home/config/spinword/settings"
  [ "$(run env XDG_CONFIG_HOME="$home/config" "$tty_game" --volume 30 --write-settings)" = 0 ] ||
    fail "--write-settings: $(cat "$work/err.txt")"
  grep -qx 'volume = 30' "$settings" || fail "--write-settings did not write the volume in force"
  grep -q '^# ' "$settings" || fail "--write-settings wrote no comments"
  [ "$(stat -c %a "$home/config/spinword")" = 700 ] || fail "the settings folder was not made 0700"
  before="$(cat "$settings")"
  [ "$(run env XDG_CONFIG_HOME="$home/config" "$tty_game" --write-settings)" = 1 ] ||
    fail "--write-settings over an existing file did not fail"
  [ "$(cat "$settings")" = "$before" ] || fail "--write-settings changed an existing file"
  grep -q "exists" "$work/err.txt" || fail "--write-settings over a file: $(cat "$work/err.txt")"
  ln -s "$home/elsewhere.txt" "$home/link"
  [ "$(run "$tty_game" --write-settings="$home/link")" = 1 ] && [ ! -e "$home/elsewhere.txt" ] ||
    fail "--write-settings wrote through a link"
  [ "$(run env XDG_CONFIG_HOME="$home/config" "$tty_game" --write-settings=- --speak)" = 0 ] ||
    fail "--write-settings=- failed"
  grep -qx 'speak = on' "$work/out.txt" && grep -qx 'volume = 30' "$work/out.txt" ||
    fail "--write-settings=- does not show the file's and the command line's settings: $(cat "$work/out.txt")"
  rm -rf "$home/config" "$home/link"
fi
[ -z "$(ls -A "$home")" ] || fail "--help, --version or a bad argument left files: $(ls -A "$home")"

# ---- The data folder of an installed game ----
[ -x "$prefix/$gamesdir/spinword" ] || { echo "install_tree: ok (no window programs in this build)"; exit 0; }
game="$prefix/$gamesdir/spinword"
seed="$prefix/share/games/spinword/SPINWORD.DAT"
# start DIR [VAR=VALUE...]: the installed game started in DIR with a fresh environment; it
# ends at once without a display. Sets $status and $message.
start() {
  local dir="$1"
  shift
  status=0
  (cd "$dir" && env -i PATH="$PATH" SDL_VIDEODRIVER=none "$@" timeout 10 "$game" >"$work/out.txt" 2>"$work/err.txt") ||
    status=$?
  message="$(cat "$work/err.txt")"
}
mode_of() { stat -c '%a' "$1"; }

# A first start anywhere makes the folder (and the missing ones above it) 0700 and seeds it.
h="$work/h1"; mkdir "$h" "$work/elsewhere"
start "$work/elsewhere" HOME="$h"
[ -f "$h/.local/share/spinword/SPINWORD.DAT" ] || fail "the data folder was not seeded: $message"
cmp -s "$h/.local/share/spinword/SPINWORD.DAT" "$seed" || fail "the seeded puzzle file is not the installed one"
for d in .local .local/share .local/share/spinword; do
  [ "$(mode_of "$h/$d")" = 700 ] || fail "$d was made with mode $(mode_of "$h/$d")"
done
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the game wrote in the folder it was started in"
[ -z "$(ls -A "$h/.local/share/spinword" | grep -v '^SPINWORD.DAT$')" ] || fail "temporary files left: $(ls -A "$h/.local/share/spinword")"
# ... and never overwrites it afterwards.
printf 'edited' >"$h/.local/share/spinword/SPINWORD.DAT"
# A kill in the middle of seeding leaves a temporary copy: the next start removes those of
# processes that are gone, never one of a process that still runs.
sh -c 'exit 0' & dead=$!
wait "$dead"
printf 'half' >"$h/.local/share/spinword/.SPINWORD.DAT.$dead.123456"
printf 'busy' >"$h/.local/share/spinword/.SPINWORD.DAT.$$.654321"
start "$work/elsewhere" HOME="$h"
[ "$(cat "$h/.local/share/spinword/SPINWORD.DAT")" = edited ] || fail "the player's puzzle file was overwritten"
[ ! -e "$h/.local/share/spinword/.SPINWORD.DAT.$dead.123456" ] || fail "a dead seeding's temporary file stayed"
[ -e "$h/.local/share/spinword/.SPINWORD.DAT.$$.654321" ] || fail "a live process's temporary file was removed"
rm "$h/.local/share/spinword/.SPINWORD.DAT.$$.654321"

# Started in a folder holding its puzzle file, it plays there and makes no data folder.
h="$work/h2"; mkdir -p "$h" "$work/own"
cp "$seed" "$work/own/"
start "$work/own" HOME="$h"
[ -z "$(ls -A "$h")" ] || fail "a data folder was made although the folder held the puzzle file"

# XDG_DATA_HOME: used when absolute, ignored when relative.
h="$work/h3"; mkdir -p "$h/cwd"
start "$h/cwd" HOME="$h" XDG_DATA_HOME="$h/xdg"
[ -f "$h/xdg/spinword/SPINWORD.DAT" ] || fail "an absolute XDG_DATA_HOME was not used: $message"
start "$h/cwd" HOME="$h" XDG_DATA_HOME="relative"
[ -f "$h/.local/share/spinword/SPINWORD.DAT" ] || fail "a relative XDG_DATA_HOME was not ignored: $message"
[ -z "$(ls -A "$h/cwd")" ] || fail "a relative XDG_DATA_HOME made $(ls -A "$h/cwd")"

# Unsafe folders are refused in one line that says how to put it right; nothing is written.
h="$work/h4"; mkdir -p "$h/.local/share/spinword"
chmod 777 "$h/.local/share/spinword"
start "$work/elsewhere" HOME="$h"
[ "$status" = 1 ] || fail "a folder writable by others: status $status"
[[ "$message" == "spinword: "*"chmod go-w"* ]] || fail "a folder writable by others: \"$message\""
[ "$(echo "$message" | wc -l)" = 1 ] || fail "more than one line: $message"
[ -z "$(ls -A "$h/.local/share/spinword")" ] || fail "a folder writable by others was seeded"
chmod 720 "$h/.local/share/spinword"
start "$work/elsewhere" HOME="$h"
[ "$status" = 1 ] && [[ "$message" == *"chmod go-w"* ]] || fail "a folder writable by its group: $status \"$message\""
if [ "$(id -u)" = 0 ]; then
  chmod 700 "$h/.local/share/spinword"
  chown 65534 "$h/.local/share/spinword"
  start "$work/elsewhere" HOME="$h"
  [ "$status" = 1 ] && [[ "$message" == "spinword: "*"another user"* ]] ||
    fail "another user's folder: $status \"$message\""
  [ -z "$(ls -A "$h/.local/share/spinword")" ] || fail "another user's folder was seeded"
fi

# A link in the puzzle file's place is never written through: a dangling one stays dangling.
h="$work/h5"; mkdir -p "$h/.local/share/spinword"; chmod 700 "$h/.local/share/spinword"
ln -s "$work/target.DAT" "$h/.local/share/spinword/SPINWORD.DAT"
start "$work/elsewhere" HOME="$h"
[ ! -e "$work/target.DAT" ] || fail "the seeding wrote through a link"
# A data folder the player linked to a folder of their own is followed.
h="$work/h6"; mkdir -p "$h/.local/share" "$work/mine"; chmod 700 "$work/mine"
ln -s "$work/mine" "$h/.local/share/spinword"
start "$work/elsewhere" HOME="$h"
[ -f "$work/mine/SPINWORD.DAT" ] || fail "a linked data folder was not followed: $message"

echo "install_tree: ok ($(wc -l <"$work/installed.txt") files installed)"

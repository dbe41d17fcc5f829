#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's two commands on a freshly made machine: makes a minimal Debian 12 root with
# debootstrap (from the Debian mirror this machine's apt uses), clones the committed tree
# (HEAD) into it, and runs in it, as a new user would:
#   - as a user without root and without sudo, both commands: each must say in one line
#     what to install and how, and fail;
#   - as root, `scripts/play.sh` on the untouched root: it installs what playing needs (and
#     no test tools), builds quietly in a few lines, and its window shows a text screen;
#   - as root, `scripts/test.sh`, which must pass;
#   - `scripts/package-check.sh` as root, when the tree has one;
#   - `scripts/play.sh` again: nothing to build, at once in the window, and both starts
#     showed the game's first question (pictures of the window against the headless
#     driver's picture of it).
# The X server runs on this machine (the root shares its network, and with it the X
# servers' abstract sockets; -displayfd picks a free display). Ends with `N passed, M failed`
# and the time taken. Needs root (debootstrap, chroot, mounts) and this machine's test tools.
#
#   scripts/fresh-check.sh [--keep]
#
# --keep leaves the root (and its logs) in place afterwards to be looked at. Each run starts
# from a new root; only the downloaded package files are kept between runs on this machine
# (under /var/cache/spinword-fresh-check), and apt checks each against the mirror's index.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
keep=0
case "${1:-}" in
  "") ;;
  --keep) keep=1 ;;
  *) echo "usage: $0 [--keep]" >&2; exit 2 ;;
esac
begin=$SECONDS
passed=0
failed=0
problems=()

cannot() {
  echo "fresh check: cannot make a Debian 12 root: $*" >&2
  echo "fresh check: 0 passed, 1 failed ($((SECONDS - begin)) s)"
  exit 1
}
[ "$(id -u)" -eq 0 ] || cannot "it needs root (debootstrap, chroot and mounts)"
command -v debootstrap >/dev/null || cannot "debootstrap is not installed (apt-get install debootstrap)"
for tool in git Xvfb xdotool import convert compare python3; do
  command -v "$tool" >/dev/null || cannot "$tool is not installed here (scripts/install-deps.sh test installs it)"
done

# The mirror this machine's apt uses (the first Debian archive in its sources).
mirror="$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
  grep -oE 'https?://[^ ]+/debian/?( |$)' | head -n 1 | tr -d ' ')"
security="$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
  grep -oE 'https?://[^ ]+/debian-security/?( |$)' | head -n 1 | tr -d ' ')"
mirror="${mirror:-http://deb.debian.org/debian}"
security="${security:-http://deb.debian.org/debian-security}"

cache=/var/cache/spinword-fresh-check
mkdir -p "$cache/debootstrap" "$cache/apt"
# One check at a time on this machine: they share the package files.
exec {lock}>"$cache/lock"
if ! flock -n "$lock"; then
  echo "fresh check: waiting for another fresh check on this machine to end"
  flock "$lock"
fi
work="$(mktemp -d /var/tmp/fresh-check.XXXXXX)"
root="$work/root"
mounted=()

cleanup() {
  local pid i
  # Whatever still runs inside the root (started by this check) ends first.
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && kill -9 "$pid" 2>/dev/null
  done
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}"
  done
  mounted=()
  [ -z "${xvfb_pid:-}" ] || kill "$xvfb_pid" 2>/dev/null
  if grep -q " $root[/ ]" /proc/mounts; then
    echo "fresh check: something is still mounted under $root: left in place" >&2
  elif [ "$keep" -eq 1 ]; then
    echo "fresh check: the root is kept in $root (logs in $work)"
  else
    rm -rf --one-file-system "$work"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

on_mount() {
  mount "$@" && mounted+=("${*: -1}")
}

# check NAME COMMAND...: one check, counted.
check() {
  local name="$1" start=$SECONDS
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok: $name ($((SECONDS - start)) s)"
  else
    failed=$((failed + 1))
    problems+=("failed: $name")
    echo "FAILED: $name ($((SECONDS - start)) s)"
  fi
}

# inside USER COMMAND: runs COMMAND with bash in the root as USER, in that user's home, with
# a new user's environment.
inside() {
  local user="$1" home=/root local_cas=""
  [ -e "$root/etc/ssl/local-authorities.pem" ] && local_cas=/etc/ssl/local-authorities.pem
  [ "$user" = root ] || home="/home/$user"
  chroot --userspec="$user:$user" "$root" /usr/bin/env -i HOME="$home" USER="$user" LOGNAME="$user" \
    PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/sbin:/usr/sbin:/sbin LANG=C.UTF-8 TERM=dumb \
    DISPLAY="$DISPLAY" ${local_cas:+NODE_EXTRA_CA_CERTS="$local_cas"} bash -c "cd ~ && $2"
}

echo "fresh check: making a minimal Debian 12 root from $mirror"
debootstrap --variant=minbase --cache-dir="$cache/debootstrap" bookworm "$root" "$mirror" \
  >"$work/debootstrap.log" 2>&1 || { tail -n 5 "$work/debootstrap.log" >&2; cannot "debootstrap failed (log: $work/debootstrap.log)"; }
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
# The machine's own trust anchors (a network whose TLS goes through its own authority): a
# new machine on this network has them too, and npm needs them to reach its registry.
host_cas=(/usr/local/share/ca-certificates/*.crt)
if [ -e "${host_cas[0]}" ]; then
  mkdir -p "$root/usr/local/share/ca-certificates" "$root/etc/ssl"
  cp "${host_cas[@]}" "$root/usr/local/share/ca-certificates/"
  cat "${host_cas[@]}" >"$root/etc/ssl/local-authorities.pem"
fi
on_mount -t proc proc "$root/proc" &&
  on_mount -t sysfs sysfs "$root/sys" &&
  on_mount --bind /dev "$root/dev" &&
  on_mount --bind /dev/pts "$root/dev/pts" &&
  on_mount -t tmpfs tmpfs "$root/dev/shm" &&
  on_mount -t tmpfs -o mode=1777 tmpfs "$root/tmp" &&
  on_mount --bind "$cache/apt" "$root/var/cache/apt/archives" || cannot "the mounts failed"
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 30 number <"$work/display" || cannot "no X server started: $(tail -n 3 "$work/xvfb.log")"
export DISPLAY=":$number"
chroot "$root" useradd --create-home --shell /bin/bash player >"$work/useradd.log" 2>&1 ||
  cannot "no user could be added (log: $work/useradd.log)"

# The committed tree, cloned as a new user would have it (uncommitted changes are not in it).
commit="$(git -C "$here" rev-parse HEAD)"
[ -z "$(git -C "$here" status --porcelain --untracked-files=no)" ] ||
  echo "fresh check: note: uncommitted changes are not checked, only $commit"
for home in root/root root/home/player; do
  git clone -q --no-checkout "$here" "$work/$home/spinword" && git -C "$work/$home/spinword" checkout -q --detach "$commit" ||
    cannot "the tree could not be cloned"
done
chroot "$root" chown -R player:player /home/player/spinword
echo "fresh check: $(git -C "$here" log -1 --format='%h %s' "$commit")"

# Without root and without sudo: one line naming the packages and how to install them.
no_root_message() {
  local command status ok=0
  for command in scripts/play.sh scripts/test.sh; do
    status=0
    inside player "cd spinword && $command" >"$work/player.out" 2>"$work/player.err" || status=$?
    if [ "$status" -eq 0 ]; then
      echo "  $command as a user without root ended with status 0"; ok=1
    elif [ "$(wc -l <"$work/player.err")" -ne 1 ] || ! grep -q "Missing packages: .*su -c" "$work/player.err"; then
      echo "  $command as a user without root said:"; sed 's/^/    /' "$work/player.err" "$work/player.out" | head -n 10; ok=1
    else
      echo "  $command: $(cat "$work/player.err")" | cut -c 1-200
    fi
  done
  return "$ok"
}
check "as a user without root or sudo, both commands say what to install, and fail" no_root_message

# start_game OUTPUT: starts `scripts/play.sh` in the root, as root; sets game_pid.
start_game() {
  inside root "cd spinword && scripts/play.sh" >"$1" 2>&1 &
  game_pid=$!
}
# await_game_window OUTPUT SECONDS: waits for the game's window (sets window); fails when
# the command ends first or after SECONDS.
await_game_window() {
  local deadline=$((SECONDS + $2))
  window=""
  until window="$(timeout 1 xdotool search --sync --onlyvisible --name '^SPINWORD$' 2>/dev/null | head -n 1)" &&
    [ -n "$window" ]; do
    if ! kill -0 "$game_pid" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
      echo "  no SPINWORD window; the command said:"
      sed 's/^/    /' "$1" | tail -n 20
      return 1
    fi
  done
}
# end_game: ends the game (the process of the root's build-play/bin/spinword).
end_game() {
  local pid
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] &&
      [[ "$(readlink "/proc/$pid/exe" 2>/dev/null)" == */spinword/build-play/bin/spinword ]] &&
      kill "$pid" 2>/dev/null
  done
  wait "$game_pid" 2>/dev/null
}
# snap_window OUT: a picture of the window, brought back to the screen's 640 x 400.
snap_window() {
  import -window "$window" "$work/window.png" 2>/dev/null &&
    convert "$work/window.png" -filter box -resize '640x400!' "$1" 2>/dev/null
}
# rmse A B: how far two pictures differ (0 to 1).
rmse() {
  { compare -metric RMSE "$1" "$2" null: 2>&1 || true; } | sed 's/.*(\(.*\))/\1/'
}
below() {
  python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) < float(sys.argv[2]) else 1)" "$1" "$2" 2>/dev/null
}

# The first start on the untouched root, with nothing installed but the base system.
first_start() {
  start_game "$work/play1.out"
  await_game_window "$work/play1.out" 900 || return 1
  # A text screen, light grey on blue, that stays as it is: two pictures the same.
  local deadline=$((SECONDS + 30)) centre=""
  snap_window "$work/play1-a.png" || true
  while :; do
    sleep 0.2
    if snap_window "$work/play1.png"; then
      centre="$(convert "$work/play1.png" -format '%[pixel:p{320,350}]' info:)"
      case "$centre" in srgb\(0,0,170\) | "rgb(0,0,170)")
        below "$(rmse "$work/play1.png" "$work/play1-a.png")" 0.001 && break ;;
      esac
      cp "$work/play1.png" "$work/play1-a.png"
    fi
    [ "$SECONDS" -lt "$deadline" ] || { echo "  the window shows no steady text screen (its centre: $centre)"; end_game; return 1; }
  done
  end_game
  sed 's/^/    /' "$work/play1.out"
  local lines ok=0
  lines="$(wc -l <"$work/play1.out")"
  [ "$lines" -le 5 ] || { echo "  the first start printed $lines lines"; ok=1; }
  if inside root "dpkg-query -W -f='\${Package} \${db:Status-Status}\\n' libgtest-dev libbenchmark-dev clang 2>/dev/null" |
    grep -q ' installed$'; then
    echo "  playing installed test tools (GoogleTest or clang)"; ok=1
  fi
  return "$ok"
}
check "scripts/play.sh on the untouched root: quiet, play packages only, a window with a text screen" first_start

test_command() {
  inside root "cd spinword && scripts/test.sh" >"$root/root/test.out" 2>&1
  local status=$?
  [ "$status" -eq 0 ] || { echo "  the end of its output (all of it: $root/root/test.out):"; tail -n 25 "$root/root/test.out" | sed 's/^/    /'; }
  echo "  scripts/test.sh: $(tail -n 1 "$root/root/test.out")"
  return "$status"
}
check "scripts/test.sh passes" test_command

if [ -f "$root/root/spinword/scripts/package-check.sh" ]; then
  package_check() {
    inside root "cd spinword && bash scripts/package-check.sh" >"$work/package-check.out" 2>&1 && return 0
    tail -n 20 "$work/package-check.out" | sed 's/^/    /'
    return 1
  }
  check "scripts/package-check.sh passes" package_check
fi

# The second start, and the pictures of both against the headless driver's first question.
second_start() {
  inside root 'mkdir -p /tmp/driver && cp spinword/build/data/SPINWORD.DAT /tmp/driver/ &&
    printf "run\npng /tmp/driver/first.png\nquit\n" | spinword/build/bin/driver --edition spinword --dir /tmp/driver' \
    >"$work/driver.out" 2>&1 || { echo "  the driver failed: $(tail -n 3 "$work/driver.out")"; return 1; }
  local expected="$root/tmp/driver/first.png" started error="" deadline
  started=$(date +%s%N)
  start_game "$work/play2.out"
  await_game_window "$work/play2.out" 10 || return 1
  deadline=$((SECONDS + 10))
  until snap_window "$work/play2.png" && error="$(rmse "$work/play2.png" "$expected")" && below "$error" 0.015; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "  the window never showed the first question (RMSE $error)"; end_game; return 1; }
    sleep 0.2
  done
  echo "    the first question in the window $((($(date +%s%N) - started) / 1000000)) ms after the start"
  end_game
  sed 's/^/    /' "$work/play2.out"
  local ok=0
  ! grep -q -e Building -e Installing "$work/play2.out" || { echo "  the second start built or installed again"; ok=1; }
  error="$(rmse "$work/play1.png" "$expected")"
  below "$error" 0.015 || { echo "  the first start's window was not the first question (RMSE $error)"; ok=1; }
  return "$ok"
}
check "scripts/play.sh again: at once, and both starts showed the first question" second_start

for line in "${problems[@]}"; do echo "$line"; done
took=$((SECONDS - begin))
echo "fresh check: $passed passed, $failed failed ($((took / 60)) min $((took % 60)) s)"
[ "$failed" -eq 0 ]

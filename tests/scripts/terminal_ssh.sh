#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The terminal game over SSH for real: an OpenSSH server of its own on 127.0.0.1 (a free
# port, host and user keys made for the test, its configuration in the work folder), and the
# game played through `ssh -tt` in a tmux pane: the title, the questions, the board; then
# F5 (Esc 5) ends the game, the standings and the top ten show, and the program ends with
# status 0 on the far side. The server is stopped at the end.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
. "$SRC_DIR/tests/scripts/terminal_helpers.bash"
sshd="$(command -v sshd || echo /usr/sbin/sshd)"
[ -x "$sshd" ] || { echo "skipped: sshd (openssh-server) is not installed"; exit 77; }
for tool in ssh ssh-keygen python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
begin_terminal_test spinword-tty
printf '%-20s%-40s' "PHRASE" "HELLO WORLD" "PERSON" "ALAN TURING" "THING" "A RED APPLE" >"$work/SPINWORD.DAT"

ssh-keygen -q -t ed25519 -N '' -f "$work/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$work/user_key"
cp "$work/user_key.pub" "$work/authorized_keys"
chmod 600 "$work/authorized_keys"
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
cat >"$work/sshd_config" <<CONFIG
ListenAddress 127.0.0.1
Port $port
HostKey $work/host_key
PidFile $work/sshd.pid
AuthorizedKeysFile $work/authorized_keys
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
PermitRootLogin prohibit-password
PrintMotd no
PrintLastLog no
LogLevel ERROR
CONFIG
# As root the server separates its privileges into this folder (as the system's service
# does); as another user it runs unprivileged and lets in only that user.
if [ "$(id -u)" -eq 0 ] && [ ! -d /run/sshd ]; then mkdir -p /run/sshd && chmod 755 /run/sshd; fi
"$sshd" -D -e -f "$work/sshd_config" 2>"$work/sshd.log" &
sshd_pid=$!
trap 'status=$?; kill "$sshd_pid" 2>/dev/null || true; wait "$sshd_pid" 2>/dev/null || true
      tm kill-server 2>/dev/null || true
      if [ "$status" -eq 0 ]; then rm -rf "$work"; else echo "screens and files kept in $work" >&2; fi' EXIT
for i in $(seq 1 50); do
  python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null && break
  kill -0 "$sshd_pid" 2>/dev/null || fail "sshd did not start: $(cat "$work/sshd.log")"
  sleep 0.1
done

ssh_cmd="ssh -tt -p $port -i '$work/user_key' -o BatchMode=yes -o StrictHostKeyChecking=no \
  -o UserKnownHostsFile=/dev/null -o LogLevel=ERROR 127.0.0.1"
tm -f /dev/null new-session -d -x 80 -y 30 -c "$work" \
  "$ssh_cmd \"cd '$work' && SDL_AUDIODRIVER=none '$BUILD_DIR/bin/spinword-tty' 2>'$work/stderr.txt'; echo \\\$? >'$work/status.txt'\"; sleep 600"
tm set-option -g window-size manual
wait_for "Do you want instructions (Y/N)" 15
screen_text | grep -qF "SPINWORD V.1.5S" || fail "no title over SSH"
send n
send n
send 1
send a n n Enter
wait_for "[F1]: Spin Wheel" 20
wait_for "Used Letters:"
screen_text | grep -qF "ANN" || fail "the player's name is not on the board over SSH"
shown=0
for attempt in $(seq 1 40); do
  send Escape 5
  if screen_text | grep -qF "rounds the standings are:"; then shown=1; break; fi
  sleep 0.5
done
[ "$shown" -eq 1 ] || fail "Esc then 5 did not end the game over SSH"
send Space
wait_for "TOP TEN WHEELERS"
wait_for "Play again (y/n) ?"
send n
wait_for "Thank you for supporting SPINWORD"
send Space
wait_exit 15
[ "$EXIT_STATUS" -eq 0 ] || fail "the game ended with status $EXIT_STATUS over SSH"
[ ! -s "$work/stderr.txt" ] || fail "messages over SSH: $(cat "$work/stderr.txt")"
echo "terminal_ssh: ok"

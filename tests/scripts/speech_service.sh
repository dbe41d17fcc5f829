#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Spoken play through the player's speech service, for real: with speech-dispatcher installed
# but not running for this user, `spinword-tty --speak` starts it (its autospawn), and the
# game's opening lines arrive at it, in English although the service's own language is
# another, with the rate, pitch and voice the service is set to. The service runs for the
# test alone (its own runtime, configuration and log folders) with a generic output module
# that writes each message to a file instead of speaking it, playing on ALSA's null device.
# Nothing is installed here: without speech-dispatcher the test is skipped.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
command -v speech-dispatcher >/dev/null || { echo "skipped: speech-dispatcher is not installed"; exit 77; }
command -v spd-say >/dev/null || { echo "skipped: spd-say (speech-dispatcher) is not installed"; exit 77; }
grep -q '^SPEECHD_FOUND:INTERNAL=1' "$BUILD_DIR/CMakeCache.txt" ||
  { echo "skipped: this build has no speech-dispatcher client (libspeechd-dev)"; exit 77; }
generic=""
for dir in /usr/lib/speech-dispatcher-modules /usr/lib/*/speech-dispatcher-modules /usr/libexec/speech-dispatcher-modules; do
  [ -x "$dir/sd_generic" ] && generic="$dir/sd_generic"
done
[ -n "$generic" ] || { echo "skipped: speech-dispatcher's generic module (sd_generic) is not installed"; exit 77; }
unset SPEECHD_ADDRESS
. "$SRC_DIR/tests/scripts/terminal_helpers.bash"
begin_terminal_test spinword-tty
cp "$BUILD_DIR/data/SPINWORD.DAT" "$work/"
mkdir -p "$work/home" "$work/config/speech-dispatcher" "$work/cache" "$work/log" "$work/driver"
mkdir -m 700 "$work/runtime"
runtime="$work/runtime/speech-dispatcher"
pid_file="$runtime/pid/speech-dispatcher.pid"
# The service this test starts ends with it (it also ends by itself, idle for 20 s).
stop_service() {
  [ -f "$pid_file" ] && kill "$(cat "$pid_file")" 2>/dev/null
  return 0
}
trap 'status=$?; stop_service; tmux -S "$TMUX_SOCKET" kill-server 2>/dev/null || true
      if [ "$status" -eq 0 ]; then rm -rf "$work"; else echo "screens and files kept in $work" >&2; fi' EXIT
stop_game() {
  send C-c
  wait_exit 5
  [ "$EXIT_STATUS" -eq 0 ] || fail "Ctrl+C ended the game with status $EXIT_STATUS"
  stop_server
}

spoken="$work/spoken.txt"
# The service set to German, a rate and pitch of its own and a female voice: the game must
# ask for English and leave the rest.
cat >"$work/config/speech-dispatcher/speechd.conf" <<CONF
LogLevel 4
LogDir "$work/log"
Timeout 20
AudioOutputMethod "alsa"
AudioALSADevice "null"
DefaultLanguage "de"
DefaultRate 37
DefaultPitch -21
DefaultVoiceType "FEMALE1"
AddModule "textfile" "sd_generic" "$work/config/speech-dispatcher/textfile.conf"
DefaultModule textfile
CONF
cat >"$work/config/speech-dispatcher/textfile.conf" <<CONF
GenericExecuteSynth "echo '\$LANGUAGE \$RATE \$PITCH \$VOICE|\$DATA' >>$spoken"
GenericCmdDependency "echo"
AddVoice "en" "FEMALE1" "english-female"
AddVoice "en" "MALE1" "english-male"
AddVoice "de" "FEMALE1" "german-female"
AddVoice "de" "MALE1" "german-male"
CONF
service_env=("HOME=$work/home" "XDG_RUNTIME_DIR=$work/runtime" "XDG_CONFIG_HOME=$work/config"
             "XDG_CACHE_HOME=$work/cache")
[ ! -e "$runtime/speechd.sock" ] || fail "a service runs already for the test's runtime folder"

# What the game says first, as the headless driver reports it.
cp "$work/SPINWORD.DAT" "$work/driver/"
printf 'run\nspeech\nquit\n' | "$BUILD_DIR/bin/driver" --edition spinword --dir "$work/driver" --speak \
  >"$work/driver.txt" || fail "the driver failed"
mapfile -t expected < <(sed -n '3,/^ok$/p' "$work/driver.txt" | grep -vx ok)
[ "${#expected[@]}" -ge 2 ] || fail "the driver reported no opening lines: $(cat "$work/driver.txt")"

start_in_pane spinword-tty 80 30 "${service_env[@]}" -- --speak
wait_for "Do you want instructions (Y/N)"
# letters ONLY: the text as the module got it, its punctuation aside.
letters() { tr -cs 'A-Za-z0-9' ' ' | sed 's/^ *//; s/ *$//'; }
deadline=$((SECONDS + 30))
until [ -f "$spoken" ] && [ "$(grep -c . "$spoken")" -ge "${#expected[@]}" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the service got $(grep -c . "$spoken" 2>/dev/null || echo no) messages, not ${#expected[@]}: $(cat "$spoken" 2>/dev/null)
its log: $(tail -n 20 "$work/log/speech-dispatcher.log" 2>/dev/null)"
  sleep 0.2
done
[ -f "$pid_file" ] && kill -0 "$(cat "$pid_file")" 2>/dev/null || fail "no service was started for the game"
# A client that sets nothing but English, for what the game must get too (asked while the
# game is still connected: the service is the one the game started).
env "${service_env[@]}" timeout 10 spd-say -l en "THE BASELINE" || fail "spd-say failed"
deadline=$((SECONDS + 10))
until baseline="$(grep '|THE BASELINE$' "$spoken" | head -n 1)" && [ -n "$baseline" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "spd-say's message did not arrive: $(cat "$spoken")"
  sleep 0.1
done
stop_game
[ ! -s "$work/stderr.txt" ] || fail "the game warned: $(cat "$work/stderr.txt")"

# The opening lines in order, each alone.
for i in "${!expected[@]}"; do
  got="$(sed -n "$((i + 1))p" "$spoken")"
  [ "$(letters <<<"${got#*|}")" = "$(letters <<<"${expected[i]}")" ] ||
    fail "message $((i + 1)) is \"${got#*|}\", not \"${expected[i]}\""
done
game="$(head -n 1 "$spoken")"
[ "${game%%|*}" = "${baseline%%|*}" ] ||
  fail "the game's speech settings are \"${game%%|*}\", a client's own \"${baseline%%|*}\" (language rate pitch voice)"
[[ "${game%%|*}" == "en "*" english-female" ]] || fail "the game does not speak English with the player's voice: ${game%%|*}"
echo "speech_service: ok (${game%%|*}; ${#expected[@]} messages)"

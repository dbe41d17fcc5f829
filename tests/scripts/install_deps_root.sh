#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The package installer run as root in another user's checkout, as its message for a user
# without sudo has it run: it installs (apt stubbed here), names the log it wrote, and
# leaves nothing of root's in the checkout: no build folder, no log. In root's own checkout
# the log stays where it always was.
set -euo pipefail
SRC_DIR="$1"
[ "$(id -u)" -eq 0 ] || { echo "skipped: needs root"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/stubs"
# Nothing is installed; apt-get pretends to install what it is asked for.
printf '#!/bin/sh\nexit 0\n' >"$work/stubs/dpkg-query"
cat >"$work/stubs/apt-get" <<'SH'
#!/bin/sh
case " $* " in
  *" -s "*) for p in "$@"; do case "$p" in -*|install) ;; *) echo "Inst $p";; esac; done ;;
esac
exit 0
SH
chmod +x "$work/stubs/"*
failures=0
while read -r owner log_in_checkout; do
  checkout="$work/checkout-$owner"
  mkdir -p "$checkout/scripts"
  cp "$SRC_DIR/scripts/install-deps.sh" "$checkout/scripts/"
  chown -R "$owner" "$checkout"
  status=0
  (cd "$checkout" && PATH="$work/stubs:$PATH" TMPDIR="$work" bash scripts/install-deps.sh play </dev/null \
    >"$work/out.txt" 2>"$work/err.txt") || status=$?
  named="$(grep -o '(log: [^)]*)' "$work/out.txt" | sed 's/^(log: //; s/)$//' || true)"
  problem=""
  if [ "$status" -ne 0 ]; then
    problem="status $status: $(cat "$work/err.txt")"
  elif [ -z "$named" ] || [ ! -s "$named" ]; then
    problem="no log named, or an empty one: $(cat "$work/out.txt")"
  elif [ "$log_in_checkout" = yes ] && [ "$named" != "$checkout/build/install-deps.log" ]; then
    problem="the log is not build/install-deps.log but $named"
  elif [ "$log_in_checkout" = no ] && [ -n "$(find "$checkout" -user 0)" ]; then
    problem="root's files in the checkout: $(find "$checkout" -user 0 | tr '\n' ' ')"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL: a checkout of uid $owner: $problem"
    failures=$((failures + 1))
  fi
done <<'CASES'
65534 no
0 yes
CASES
[ "$failures" -eq 0 ] || exit 1
echo "install_deps_root: ok"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every source file names its licence in its first comment, and tools/add-spdx.sh puts the
# line where it belongs in each kind of file (after a #! line or #pragma once, joining the
# first comment) and changes nothing on a second run.
set -euo pipefail
SRC_DIR="$1"
tool="$SRC_DIR/tools/add-spdx.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The tool on a small tree of each kind of file: FILE, its text, the first lines expected.
mkdir -p "$work/tree/src" "$work/tree/web"
cases=(
  "src/a.cpp|// What a does.\nint a;\n|// SPDX-License-Identifier: MIT\n// What a does.\nint a;"
  "src/a.h|#pragma once\n// What a is.\nint a();\n|#pragma once\n// SPDX-License-Identifier: MIT\n// What a is."
  "src/bare.cpp|int b;\n|// SPDX-License-Identifier: MIT\nint b;"
  "run.sh|#!/usr/bin/env bash\n# Runs it.\nset -e\n|#!/usr/bin/env bash\n# SPDX-License-Identifier: MIT\n# Runs it."
  "lib.bash|# Shared.\nf() { :; }\n|# SPDX-License-Identifier: MIT\n# Shared."
  "make.py|#!/usr/bin/env python3\n\"\"\"Makes it.\"\"\"\n|#!/usr/bin/env python3\n# SPDX-License-Identifier: MIT\n\"\"\"Makes it.\"\"\""
  "CMakeLists.txt|cmake_minimum_required(VERSION 3.25)\n|# SPDX-License-Identifier: MIT\ncmake_minimum_required(VERSION 3.25)"
  "x.cmake|# Rules.\n|# SPDX-License-Identifier: MIT\n# Rules."
  "web/page.html|<!DOCTYPE html>\n<html></html>\n|<!DOCTYPE html>\n<!-- SPDX-License-Identifier: MIT -->\n<html></html>"
  "web/page.js|// Page.\n|// SPDX-License-Identifier: MIT\n// Page."
  "src/done.cpp|// SPDX-License-Identifier: MIT\n// Done.\n|// SPDX-License-Identifier: MIT\n// Done."
  "notes.md|# Notes\n|# Notes"
)
for c in "${cases[@]}"; do
  IFS='|' read -r file text _ <<<"$c"
  printf "$text" >"$work/tree/$file"
done
bash "$tool" "$work/tree" >/dev/null
for c in "${cases[@]}"; do
  IFS='|' read -r file _ expected <<<"$c"
  want="$(printf "$expected")"
  got="$(head -n "$(printf "$expected" | wc -l | awk '{print $1 + 1}')" "$work/tree/$file")"
  [ "$got" = "$want" ] || { echo "FAIL: $file begins:"; echo "$got"; echo "instead of:"; echo "$want"; exit 1; }
done
(cd "$work/tree" && find . -type f -exec sha256sum {} + | sort) >"$work/first.txt"
bash "$tool" "$work/tree" >"$work/second-run.txt"
(cd "$work/tree" && find . -type f -exec sha256sum {} + | sort) >"$work/second.txt"
cmp -s "$work/first.txt" "$work/second.txt" || { echo "FAIL: a second run changed files:"; cat "$work/second-run.txt"; exit 1; }
bash "$tool" --check "$work/tree" || { echo "FAIL: --check finds files the tool has given the line"; exit 1; }
printf 'int c;\n' >"$work/tree/src/new.cpp"
if bash "$tool" --check "$work/tree" >"$work/check.txt"; then
  echo "FAIL: --check passes a file without the line"; exit 1
fi
grep -q "src/new.cpp" "$work/check.txt" || { echo "FAIL: --check does not name the file:"; cat "$work/check.txt"; exit 1; }

# The repository itself.
bash "$tool" --check "$SRC_DIR"
echo "spdx: ok"

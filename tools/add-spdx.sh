#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Gives every source file of the repository the line "SPDX-License-Identifier: MIT" in its
# first comment; files that have one are left as they are, so running it again changes
# nothing. With --check it changes nothing and lists the files that lack the line (status 1
# when there are any).
#   tools/add-spdx.sh [--check] [REPOSITORY]
set -euo pipefail
check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
repo="$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)"
tag="SPDX-License-Identifier: MIT"

# The source files: tracked ones in a git checkout, else every file outside build folders.
list_sources() {
  if git -C "$repo" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$repo" ls-files -z
  else
    (cd "$repo" && find . -path './build*' -prune -o -path './.git' -prune -o -type f -print0 | sed -z 's|^\./||')
  fi | while IFS= read -r -d '' file; do
    case "$file" in
      *.cpp | *.h | *.js | *.sh | *.bash | *.py | *.cmake | CMakeLists.txt | */CMakeLists.txt | *.html | .ci/run)
        [ -f "$repo/$file" ] && printf '%s\n' "$file" ;;
    esac
  done
}

# The comment line for a file, by its kind.
comment_for() {
  case "$1" in
    *.cpp | *.h | *.js) echo "// $tag" ;;
    *.html) echo "<!-- $tag -->" ;;
    *) echo "# $tag" ;;
  esac
}

# Adds the line: before the file's first comment line, so that it joins that comment (after
# a #! line, a #pragma once or a <!DOCTYPE>, which must stay first), else at the top.
add_line() {
  local file="$1" line="$2"
  python3 - "$file" "$line" <<'PYTHON'
import sys
path, line = sys.argv[1], sys.argv[2]
with open(path, encoding="utf-8", newline="") as f:
    text = f.read()
lines = text.splitlines(keepends=True)
newline = "\r\n" if lines and lines[0].endswith("\r\n") else "\n"
at = 0
while at < len(lines) and (lines[at].startswith("#!") or lines[at].strip() == "#pragma once"
                           or lines[at].lower().startswith("<!doctype")):
    at += 1
marker = line.split()[0]  # "//", "#" or "<!--"
first = at
while first < len(lines) and lines[first].strip() == "":
    first += 1
if first < len(lines) and lines[first].lstrip().startswith(marker) and not lines[first].startswith("#!"):
    at = first
lines.insert(at, line + newline)
with open(path, "w", encoding="utf-8", newline="") as f:
    f.write("".join(lines))
PYTHON
}

missing=()
while IFS= read -r file; do
  head -n 12 "$repo/$file" | grep -q "SPDX-License-Identifier:" && continue
  if [ "$check" -eq 1 ]; then
    missing+=("$file")
  else
    add_line "$repo/$file" "$(comment_for "$file")"
    echo "added: $file"
  fi
done < <(list_sources)

if [ "$check" -eq 1 ] && [ ${#missing[@]} -gt 0 ]; then
  echo "files without \"$tag\" in their first comment (run tools/add-spdx.sh):"
  printf '  %s\n' "${missing[@]}"
  exit 1
fi
exit 0

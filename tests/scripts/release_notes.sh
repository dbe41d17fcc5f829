#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A release names one version and one date everywhere: the version of CMakeLists.txt's
# project() is the newest of NEWS and of debian/changelog, and the release date of
# cmake/install.cmake (shown by the metainfo and the manual pages) is NEWS's and the
# changelog entry's.
set -euo pipefail
SRC_DIR="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

version="$(sed -n 's/^project(spinword VERSION \([0-9.]*\) .*/\1/p' "$SRC_DIR/CMakeLists.txt")"
date="$(sed -n 's/^set(SW_RELEASE_DATE \([0-9-]*\)).*/\1/p' "$SRC_DIR/cmake/install.cmake")"
[ -n "$version" ] && [ -n "$date" ] || fail "no version in CMakeLists.txt or no SW_RELEASE_DATE in cmake/install.cmake"

# NEWS: the first line that starts with a version is the newest release.
read -r news_version news_date < <(grep -m 1 -E '^[0-9]+\.[0-9]+' "$SRC_DIR/NEWS" | tr -d '()') ||
  fail "NEWS names no release"
[ "$news_version" = "$version" ] || fail "NEWS's newest release is $news_version, the project's version $version"
[ "$news_date" = "$date" ] || fail "NEWS dates $news_version $news_date, cmake/install.cmake $date"

# debian/changelog: its first line and its first trailer line.
changelog="$SRC_DIR/debian/changelog"
first="$(head -n 1 "$changelog")"
[[ "$first" =~ ^spinword\ \(([^\)]+)\)\  ]] || fail "debian/changelog starts with \"$first\""
[ "${BASH_REMATCH[1]}" = "$version" ] ||
  fail "debian/changelog's newest entry is ${BASH_REMATCH[1]}, the project's version $version"
trailer="$(grep -m 1 '^ -- ' "$changelog")"
stamp="${trailer##*>  }"
[ "$(date -u -d "$stamp" +%F 2>/dev/null)" = "$date" ] ||
  fail "debian/changelog's newest entry is dated \"$stamp\", the release $date"
echo "release_notes: ok ($version, $date)"

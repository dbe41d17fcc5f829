# SPDX-License-Identifier: MIT
# Shared by the tests that build a small check program against the build's libraries
# (sourced, not run). BUILD_DIR and SRC_DIR come from the caller's arguments.

# build_check SOURCE OUT [LIBRARIES AND FLAGS...]: builds SOURCE as the back end was built,
# with its compiler and with the sanitizers when it has them; false when it does not build.
build_check() {
  local source="$1" out="$2" compiler
  shift 2
  compiler="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$BUILD_DIR/CMakeCache.txt")"
  local flags=()
  grep -q '^SW_SANITIZE:BOOL=ON' "$BUILD_DIR/CMakeCache.txt" && flags=(-fsanitize=address,undefined -fno-omit-frame-pointer)
  "${compiler:-c++}" -std=c++20 -O1 "${flags[@]}" -I"$SRC_DIR/src" "$source" "$@" -o "$out"
}

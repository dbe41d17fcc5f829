#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The scaler's short cuts (rows copied, rows reused, pairs of colours blended by table) give
# exactly what the plain sum gives: every output pixel worked out on its own from its colours,
# across then down, compared word for word. Over whole pictures and parts of them, at the
# sizes a window takes (whole multiples, smoothed sizes, odd and letterboxed shapes), for the
# text screen, a graphics page, a picture where no two neighbours are alike and one whose
# colour numbers share colours.
set -euo pipefail
SRC_DIR="$1"
BUILD_DIR="$(cd "$2" && pwd)"
[ -f "$BUILD_DIR/libswpicture.a" ] || { echo "skipped: the picture layer is not built"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/check.cpp" <<'CPP'
#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "console/picture/picture_scaler.h"

namespace {

int failures = 0;

struct Source {
  std::string what;
  int w, h;
  std::vector<std::uint8_t> index;  // colour numbers, 0 to 15
  std::array<std::uint32_t, 16> colours;

  std::uint32_t at(int x, int y) const {
    return colours[index[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]];
  }
};

// The standard 16 colours, in 0xAARRGGBB.
constexpr std::array<std::uint32_t, 16> kStandard = {
    0xFF000000U, 0xFF0000AAU, 0xFF00AA00U, 0xFF00AAAAU, 0xFFAA0000U, 0xFFAA00AAU, 0xFFAA5500U, 0xFFAAAAAAU,
    0xFF555555U, 0xFF5555FFU, 0xFF55FF55U, 0xFF55FFFFU, 0xFFFF5555U, 0xFFFF55FFU, 0xFFFFFF55U, 0xFFFFFFFFU};

// Text-like: runs of a few colours, rows repeated and rows alike but for a pixel or two.
Source textLike(int w, int h, unsigned seed) {
  std::mt19937 random(seed);
  const std::uint8_t numbers[4] = {1, 7, 14, 0};
  Source s{"text-like " + std::to_string(w) + "x" + std::to_string(h), w, h, {}, kStandard};
  s.index.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = s.index.data() + static_cast<std::ptrdiff_t>(y) * w;
    if (y > 0 && random() % 3 == 0) {
      std::copy(row - w, row, row);
      if (random() % 2 == 0) row[random() % static_cast<unsigned>(w)] = numbers[2];
      continue;
    }
    for (int x = 0; x < w; ++x) row[x] = numbers[(random() % 5 == 0) ? random() % 4 : (y / 16) % 2];
  }
  return s;
}

// Every pixel unlike its neighbours, in 16 colours picked at random; with `alike`, the
// colours come in pairs, as palette sets give several numbers one colour.
Source noise(int w, int h, unsigned seed, bool alike) {
  std::mt19937 random(seed);
  Source s{std::string(alike ? "noise in paired colours " : "noise ") + std::to_string(w) + "x" + std::to_string(h),
           w, h, {}, {}};
  for (auto& c : s.colours) c = 0xFF000000U | (random() & 0xFFFFFFU);
  if (alike) {
    for (std::size_t i = 1; i < s.colours.size(); i += 2) s.colours[i] = s.colours[i - 1];
  }
  s.index.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (auto& p : s.index) p = static_cast<std::uint8_t>(random() % 16);
  return s;
}

// The output pixel by the plain sum: across each source row, then down between two.
std::uint32_t expected(const Source& s, const sw::AxisMap& xs, const sw::AxisMap& ys, int x, int y) {
  const auto across = [&](int row) {
    const int c = xs.first[static_cast<std::size_t>(x)];
    const std::uint32_t w = xs.nextWeight256[static_cast<std::size_t>(x)];
    return w == 0 ? s.at(c, row) : sw::blendArgb(s.at(c, row), s.at(c + 1, row), w);
  };
  const int r = ys.first[static_cast<std::size_t>(y)];
  const std::uint32_t w = ys.nextWeight256[static_cast<std::size_t>(y)];
  return w == 0 ? across(r) : sw::blendArgb(across(r), across(r + 1), w);
}

// Output rows [top, bottom) and columns [left, right) scaled into an area painted with a
// marker first: inside, every word as the sum gives it; outside, the marker untouched.
void check(sw::PictureScaler& scaler, const Source& s, int area_w, int area_h, int top, int bottom, int left,
           int right) {
  const sw::AxisMap xs = sw::axisMap(s.w, area_w, sw::coveringFactor(s.w, area_w));
  const sw::AxisMap ys = sw::axisMap(s.h, area_h, sw::coveringFactor(s.h, area_h));
  constexpr std::uint32_t kMarker = 0x12345678U;
  const int pitch = area_w + 3;  // the window's rows may be longer than the area's
  std::vector<std::uint32_t> out(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(area_h), kMarker);
  scaler.configure(s.w, s.h, area_w, area_h);
  if (left == 0 && right == area_w) {
    scaler.scaleRows(s.index.data(), s.colours, top, bottom, out.data(), pitch);
  } else {
    scaler.scaleRect(s.index.data(), s.colours, top, bottom, left, right, out.data(), pitch);
  }
  for (int y = 0; y < area_h; ++y) {
    for (int x = 0; x < pitch; ++x) {
      const bool inside = y >= top && y < bottom && x >= left && x < right;
      const std::uint32_t want = inside ? expected(s, xs, ys, x, y) : kMarker;
      const std::uint32_t got = out[static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch) +
                                    static_cast<std::size_t>(x)];
      if (got != want) {
        std::printf("FAIL: %s into %dx%d, rows %d-%d, columns %d-%d: pixel %d,%d is %08x, not %08x\n",
                    s.what.c_str(), area_w, area_h, top, bottom, left, right, x, y, got, want);
        ++failures;
        return;
      }
    }
  }
}

}  // namespace

int main() {
  const std::vector<Source> sources = {textLike(640, 400, 1), textLike(640, 480, 2), noise(640, 400, 3, false),
                                       noise(640, 350, 5, true), textLike(320, 200, 4)};
  struct Size {
    int w, h;
  };
  const std::vector<Size> sizes = {{640, 480},  {1280, 960},  {1600, 1200}, {1920, 1440}, {2560, 1920},
                                   {2880, 2160}, {800, 600},  {1000, 750},  {333, 250},  {500, 700},
                                   {1366, 1025}, {641, 401},  {160, 120},  {3200, 2400}, {1280, 1001}, {640, 333}, {960, 720}};
  sw::PictureScaler scaler;  // one for all, as the window keeps one across sizes
  for (const Source& s : sources) {
    for (const Size& a : sizes) {
      check(scaler, s, a.w, a.h, 0, a.h, 0, a.w);
      check(scaler, s, a.w, a.h, a.h / 3, a.h / 3 + 7, 0, a.w);           // a band of rows
      check(scaler, s, a.w, a.h, a.h / 5, a.h / 2, a.w / 7, a.w / 7 + 13);  // a small rectangle
      check(scaler, s, a.w, a.h, 1, a.h - 1, 1, a.w - 2);                 // all but the edges
    }
  }
  if (failures != 0) return 1;
  std::printf("picture_scaler: ok\n");
  return 0;
}
CPP
. "$SRC_DIR/tests/scripts/build_check.bash"
build_check "$work/check.cpp" "$work/check" "$BUILD_DIR/libswpicture.a" || fail "the check did not build"
"$work/check" || fail "the scaler's output differs from the plain sum"

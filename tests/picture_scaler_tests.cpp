// SPDX-License-Identifier: MIT
// The scaler against the plain sum: every output pixel worked out on its own from its
// colours, across then down, compared word for word. Over whole pictures and parts of them,
// at the sizes a window takes (whole multiples, smoothed sizes, odd and letterboxed shapes),
// for the text screen, a graphics page, a picture where no two neighbours are alike and one
// whose colour numbers share colours; one scaler for every size, as the window keeps one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "console/picture/picture_scaler.h"
#include "support/param_names.h"

namespace sw {
namespace {

struct Source {
  std::string name;
  int w = 0;
  int h = 0;
  std::vector<std::uint8_t> index;  // colour numbers, 0 to 15
  std::array<std::uint32_t, 16> colours{};

  std::uint32_t at(int x, int y) const {
    return colours[index[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]];
  }
};

// A failing case names its picture.
void PrintTo(const Source& s, std::ostream* os) { *os << s.name; }

// The standard 16 colours, in 0xAARRGGBB.
constexpr std::array<std::uint32_t, 16> kStandard = {
    0xFF000000U, 0xFF0000AAU, 0xFF00AA00U, 0xFF00AAAAU, 0xFFAA0000U, 0xFFAA00AAU, 0xFFAA5500U, 0xFFAAAAAAU,
    0xFF555555U, 0xFF5555FFU, 0xFF55FF55U, 0xFF55FFFFU, 0xFFFF5555U, 0xFFFF55FFU, 0xFFFFFF55U, 0xFFFFFFFFU};

// Text-like: runs of a few colours, rows repeated and rows alike but for a pixel or two.
Source textLike(int w, int h, unsigned seed) {
  std::mt19937 random(seed);
  const std::uint8_t numbers[4] = {1, 7, 14, 0};
  Source s{"TextLike" + std::to_string(w) + "x" + std::to_string(h), w, h, {}, kStandard};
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
  Source s{std::string(alike ? "NoiseInPairedColours" : "Noise") + std::to_string(w) + "x" + std::to_string(h), w, h,
           {}, {}};
  for (auto& c : s.colours) c = 0xFF000000U | (random() & 0xFFFFFFU);
  if (alike) {
    for (std::size_t i = 1; i < s.colours.size(); i += 2) s.colours[i] = s.colours[i - 1];
  }
  s.index.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (auto& p : s.index) p = static_cast<std::uint8_t>(random() % 16);
  return s;
}

// The output pixel by the plain sum: across each source row, then down between two.
std::uint32_t expected(const Source& s, const AxisMap& xs, const AxisMap& ys, int x, int y) {
  const auto across = [&](int row) {
    const int c = xs.first[static_cast<std::size_t>(x)];
    const std::uint32_t w = xs.nextWeight256[static_cast<std::size_t>(x)];
    return w == 0 ? s.at(c, row) : blendArgb(s.at(c, row), s.at(c + 1, row), w);
  };
  const int r = ys.first[static_cast<std::size_t>(y)];
  const std::uint32_t w = ys.nextWeight256[static_cast<std::size_t>(y)];
  return w == 0 ? across(r) : blendArgb(across(r), across(r + 1), w);
}

// Output rows [top, bottom) and columns [left, right) scaled into an area painted with a
// marker first: inside, every word as the sum gives it; outside, the marker untouched.
void check(PictureScaler& scaler, const Source& s, int area_w, int area_h, int top, int bottom, int left, int right) {
  SCOPED_TRACE(std::to_string(area_w) + "x" + std::to_string(area_h) + ", rows " + std::to_string(top) + "-" +
               std::to_string(bottom) + ", columns " + std::to_string(left) + "-" + std::to_string(right));
  const AxisMap xs = axisMap(s.w, area_w, coveringFactor(s.w, area_w));
  const AxisMap ys = axisMap(s.h, area_h, coveringFactor(s.h, area_h));
  constexpr std::uint32_t kMarker = 0x12345678U;
  const int pitch = area_w + 3;  // the window's rows may be longer than the area's
  std::vector<std::uint32_t> out(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(area_h), kMarker);
  scaler.configure(s.w, s.h, area_w, area_h);
  ASSERT_TRUE(scaler.configuredFor(s.w, s.h, area_w, area_h));
  if (left == 0 && right == area_w) {
    scaler.scaleRows(s.index.data(), s.colours, top, bottom, out.data(), pitch);
  } else {
    scaler.scaleRect(s.index.data(), s.colours, top, bottom, left, right, out.data(), pitch);
  }
  for (int y = 0; y < area_h; ++y) {
    for (int x = 0; x < pitch; ++x) {
      const bool inside = y >= top && y < bottom && x >= left && x < right;
      const std::uint32_t want = inside ? expected(s, xs, ys, x, y) : kMarker;
      const std::uint32_t got =
          out[static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch) + static_cast<std::size_t>(x)];
      if (got != want) {
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << got << ", not " << want;
        return;
      }
    }
  }
}

struct Size {
  int w, h;
};

// Whole multiples of 640 x 480, smoothed sizes between them, and odd, small and letterboxed
// shapes.
const std::vector<Size> kSizes = {{640, 480},   {1280, 960},  {1600, 1200}, {1920, 1440}, {2560, 1920}, {2880, 2160},
                                  {800, 600},   {1000, 750},  {333, 250},   {500, 700},   {1366, 1025}, {641, 401},
                                  {160, 120},   {3200, 2400}, {1280, 1001}, {640, 333},   {960, 720}};

class PictureScalerTest : public testing::TestWithParam<Source> {};

TEST_P(PictureScalerTest, GivesThePlainSumAtEverySize) {
  const Source& s = GetParam();
  PictureScaler scaler;
  for (const Size& a : kSizes) {
    check(scaler, s, a.w, a.h, 0, a.h, 0, a.w);                         // the whole picture
    check(scaler, s, a.w, a.h, a.h / 3, a.h / 3 + 7, 0, a.w);           // a band of rows
    check(scaler, s, a.w, a.h, a.h / 5, a.h / 2, a.w / 7, a.w / 7 + 13);  // a small rectangle
    check(scaler, s, a.w, a.h, 1, a.h - 1, 1, a.w - 2);                 // all but the edges
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureScalerTest,
                         testing::Values(textLike(640, 400, 1), textLike(640, 480, 2), noise(640, 400, 3, false),
                                         noise(640, 350, 5, true), textLike(320, 200, 4)),
                         test::caseName<Source>);

// New colours for the same picture (a palette change) give the new colours' sum: nothing
// made in the old colours is reused.
TEST(PictureScalerColoursTest, NewColoursAreUsedAtOnce) {
  Source s = noise(640, 480, 7, false);
  PictureScaler scaler;
  for (const Size& a : {Size{1280, 960}, Size{1000, 750}, Size{2880, 2160}}) {
    s.colours = kStandard;
    check(scaler, s, a.w, a.h, 0, a.h, 0, a.w);
    std::reverse(s.colours.begin(), s.colours.end());
    check(scaler, s, a.w, a.h, 0, a.h, 0, a.w);
    check(scaler, s, a.w, a.h, a.h / 4, a.h / 2, a.w / 3, a.w / 2);
  }
}

// The output rows and columns that read a source range: exactly those whose sum uses it.
TEST(PictureScalerReadersTest, OutputRangesOfSourceRanges) {
  PictureScaler scaler;
  for (const Size& a : kSizes) {
    SCOPED_TRACE(std::to_string(a.w) + "x" + std::to_string(a.h));
    scaler.configure(640, 400, a.w, a.h);
    const AxisMap xs = axisMap(640, a.w, coveringFactor(640, a.w));
    const AxisMap ys = axisMap(400, a.h, coveringFactor(400, a.h));
    struct Range {
      int first, end;
    };
    for (const Range r : {Range{0, 1}, Range{13, 14}, Range{100, 140}, Range{399, 400}}) {
      const auto reads = [&](const AxisMap& map, int o) {
        const int s = map.first[static_cast<std::size_t>(o)];
        const bool both = map.nextWeight256[static_cast<std::size_t>(o)] != 0;
        return (s >= r.first && s < r.end) || (both && s + 1 >= r.first && s + 1 < r.end);
      };
      int first = 0, end = 0;
      scaler.outputRowsOf(r.first, r.end, first, end);
      for (int y = 0; y < a.h; ++y) EXPECT_EQ(reads(ys, y), y >= first && y < end) << "row " << y;
      scaler.outputColsOf(r.first, r.end, first, end);
      for (int x = 0; x < a.w; ++x) EXPECT_EQ(reads(xs, x), x >= first && x < end) << "column " << x;
    }
  }
}

}  // namespace
}  // namespace sw

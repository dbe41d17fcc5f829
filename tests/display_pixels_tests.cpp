// SPDX-License-Identifier: MIT
// Pixels and colours: boxes, lines, the flood fill, circles, palette sets and the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "console/display.h"
#include "support/test_backend.h"

namespace sw {
namespace {

using test::TestDisplay;

std::uint8_t at(const Display& d, int x, int y) {
  const Page& p = d.page(d.writtenPage());
  return p.pixels[static_cast<std::size_t>(y * p.widthPx + x)];
}

int countAttr(const Display& d, int attr) {
  int n = 0;
  for (const auto a : d.page(d.writtenPage()).pixels) n += a == attr;
  return n;
}

TEST(FillBox, CornersInAnyOrderAndClipped) {
  TestDisplay t(spinwordEdition().screen);
  Display& d = t.display;
  d.graphicsMode();
  d.fillBox(12, 8, 10, 5, 4);
  EXPECT_EQ(countAttr(d, 4), 3 * 4);
  EXPECT_EQ(at(d, 10, 5), 4);
  EXPECT_EQ(at(d, 12, 8), 4);
  d.fillBox(-50, -50, 1, 1000, 6);
  EXPECT_EQ(countAttr(d, 6), 2 * 480);
}

TEST(Line, BothEndsSymmetricAndClipped) {
  TestDisplay a(spinwordEdition().screen), b(spinwordEdition().screen);
  a.display.graphicsMode();
  b.display.graphicsMode();
  const struct {
    int x1, y1, x2, y2;
  } cases[] = {{3, 4, 40, 17}, {5, 5, 5, 30}, {0, 0, 9, 0}, {20, 3, 7, 50}, {1, 1, 4, 2}};
  for (const auto& c : cases) {
    a.display.clear();
    b.display.clear();
    a.display.line(c.x1, c.y1, c.x2, c.y2, 9);
    b.display.line(c.x2, c.y2, c.x1, c.y1, 9);
    EXPECT_EQ(a.display.page(0).pixels, b.display.page(0).pixels) << c.x1 << "," << c.y1;
    EXPECT_EQ(at(a.display, c.x1, c.y1), 9);
    EXPECT_EQ(at(a.display, c.x2, c.y2), 9);
    const int length = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1;
    EXPECT_EQ(countAttr(a.display, 9), length);
  }
  // Far off screen in both directions: only the visible part is drawn, quickly.
  a.display.clear();
  a.display.line(-2000000000, 100, 2000000000, 100, 3);
  EXPECT_EQ(countAttr(a.display, 3), 640);
}

TEST(Paint, BoundedByBorderOverwritingOtherAttributes) {
  TestDisplay t(spinwordEdition().screen);
  Display& d = t.display;
  d.graphicsMode();
  d.line(10, 10, 30, 10, 2);
  d.line(30, 10, 30, 30, 2);
  d.line(30, 30, 10, 30, 2);
  d.line(10, 30, 10, 10, 2);
  d.fillBox(15, 15, 16, 16, 7);  // another colour inside is painted over
  d.setPixel(100, 100, 7);       // and one outside stays
  d.paint(20, 20, 5, 2);
  EXPECT_EQ(countAttr(d, 5), 19 * 19);
  EXPECT_EQ(at(d, 15, 15), 5);
  EXPECT_EQ(at(d, 100, 100), 7);
  EXPECT_EQ(at(d, 5, 5), 0);

  d.paint(10, 10, 9, 2);  // starting on the border does nothing
  d.paint(-1, 20, 9, 2);  // nor off the screen
  EXPECT_EQ(countAttr(d, 9), 0);

  // The fill defaults to the text foreground and the border to the fill.
  d.setColor(2);
  d.paint(200, 200);
  EXPECT_EQ(countAttr(d, 5), 19 * 19);
  EXPECT_EQ(countAttr(d, 0), 0);
}

TEST(Paint, RegionAlreadyHoldingTheFillEnds) {
  TestDisplay t(turnwordEdition().screen);
  Display& d = t.display;
  d.graphicsMode(0, 0);
  d.fillBox(0, 0, 639, 349, 4);
  d.fillBox(100, 100, 200, 200, 1);
  d.paint(5, 5, 4, 1);
  EXPECT_EQ(countAttr(d, 4), 640 * 350 - 101 * 101);
}

TEST(Paint, LongSnakeNeedsNoDeepRecursion) {
  TestDisplay t(spinwordEdition().screen);
  Display& d = t.display;
  d.graphicsMode();
  // Walls every other row, open alternately at the right and the left: one corridor that
  // winds through the whole screen.
  for (int y = 1; y < 480; y += 2) {
    if ((y / 2) % 2 == 0) {
      d.line(0, y, 638, y, 2);
    } else {
      d.line(1, y, 639, y, 2);
    }
  }
  const int open = countAttr(d, 0);
  d.paint(0, 0, 6, 2);
  EXPECT_EQ(countAttr(d, 6), open);
  EXPECT_EQ(at(d, 320, 478), 6);
}

// The fill against a plain four-neighbour search, on a screen of random walls where parts of
// the regions already hold the fill attribute; fills follow one another on the same screen, so
// what one fill leaves in its working space shows in the next.
TEST(Paint, MatchesAPlainSearchFillAfterFill) {
  TestDisplay t(spinwordEdition().screen);
  Display& d = t.display;
  d.graphicsMode();
  std::uint32_t seed = 12345;
  const auto next = [&seed](int n) {
    seed = seed * 1103515245U + 12345U;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  for (int k = 0; k < 400; ++k) {
    const int x = next(640), y = next(480);
    d.fillBox(x, y, x + next(40), y + next(3), 1 + next(4));
  }
  struct Fill {
    int x, y, fill, border;
  };
  const Fill fills[] = {{3, 3, 2, 1}, {600, 400, 3, 4}, {320, 240, 2, 3}, {5, 470, 4, 2}, {100, 300, 2, 2}};
  for (const Fill& f : fills) {
    SCOPED_TRACE(std::to_string(f.x) + "," + std::to_string(f.y));
    const Page& p = d.page(0);
    std::vector<std::uint8_t> expected = p.pixels;
    const auto idx = [&](int x, int y) { return static_cast<std::size_t>(y * 640 + x); };
    if (expected[idx(f.x, f.y)] != f.border) {
      std::vector<bool> seen(expected.size());
      std::vector<std::pair<int, int>> todo{{f.x, f.y}};
      seen[idx(f.x, f.y)] = true;
      while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        expected[idx(x, y)] = static_cast<std::uint8_t>(f.fill);
        const std::pair<int, int> around[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& [nx, ny] : around) {
          if (nx < 0 || ny < 0 || nx >= 640 || ny >= 480 || seen[idx(nx, ny)]) continue;
          if (p.pixels[idx(nx, ny)] == f.border) continue;
          seen[idx(nx, ny)] = true;
          todo.push_back({nx, ny});
        }
      }
    }
    d.paint(f.x, f.y, f.fill, f.border);
    ASSERT_TRUE(d.page(0).pixels == expected);
  }
}

// The window sends only the rows stamped since it last looked: every way of writing pixels
// must stamp each row it changed, or the window keeps showing the old pixels there.
TEST(RowStamps, EveryPixelWriterStampsTheRowsItChanged) {
  struct Writer {
    const char* what;
    void (*write)(Display&);
  };
  const Writer writers[] = {
      {"setPixel", [](Display& d) { d.setPixel(5, 7, 3); }},
      {"line, steep, bottom to top", [](Display& d) { d.line(10, 400, 12, 20, 4); }},
      {"line, flat", [](Display& d) { d.line(-20, 30, 700, 41, 5); }},
      {"fillBox", [](Display& d) { d.fillBox(600, 470, 620, 300, 6); }},
      {"paint", [](Display& d) { d.paint(300, 100, 7, 2); }},
      {"circle", [](Display& d) { d.circle(320, 240, 100, 8); }},
      {"arc", [](Display& d) { d.circle(320, 240, 80, 9, -0.5, -2.0); }},
      {"drawing string", [](Display& d) { d.placePen(100, 100);
         d.draw("C10R50D60L20"); }},
      {"glyph", [](Display& d) {
         d.locate(20, 30);
         d.print("W", false);
       }},
      {"scroll", [](Display& d) {
         d.locate(30, 1);
         d.print("end", true);
       }},
      {"clear", [](Display& d) { d.clear(); }},
      {"putPixels", [](Display& d) {
         d.putPixels(PackedPixels(std::vector<std::uint8_t>(d.writtenPixels().size(), 12)));
       }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.what);
    TestDisplay t(spinwordEdition().screen);
    Display& d = t.display;
    d.graphicsMode();
    // Something on every row, for the clear and the scroll to change; a ring for the fill.
    d.setColor(1);
    for (int row = 1; row <= 30; ++row) {
      d.locate(row, 1);
      d.print("#", false);
    }
    d.circle(300, 100, 30, 2);
    const std::vector<std::uint8_t> before = d.page(0).pixels;
    const std::uint64_t seen = d.changeCount();
    w.write(d);
    const Page& p = d.page(0);
    int changed_rows = 0;
    for (int y = 0; y < p.heightPx; ++y) {
      const auto start = static_cast<std::ptrdiff_t>(y) * p.widthPx;
      if (!std::equal(before.begin() + start, before.begin() + start + p.widthPx, p.pixels.begin() + start)) {
        ++changed_rows;
        EXPECT_GT(p.rowStamps[static_cast<std::size_t>(y)], seen) << "row " << y;
      }
    }
    EXPECT_GT(changed_rows, 0);
  }
}

TEST(Circle, ClosedOutlineHoldsAPaint) {
  for (const Edition* edition : {&spinwordEdition(), &turnwordEdition()}) {
    const ScreenShape* screen = &edition->screen;
    for (const int radius : {1, 3, 20, 57, 150}) {
      TestDisplay t(*screen);
      Display& d = t.display;
      d.graphicsMode(0, 0);
      d.circle(320, 170, radius, 2);
      EXPECT_EQ(d.pen().x256, 320 * 256);
      EXPECT_EQ(d.pen().y256, 170 * 256);
      if (at(d, 320, 170) == 2) continue;  // a tiny circle has no inside
      d.paint(320, 170, 5, 2);
      EXPECT_EQ(at(d, 0, 0), 0) << edition->name << " radius " << radius;
      // The outline's extent follows the horizontal radius and the pixel aspect.
      EXPECT_EQ(at(d, 320 + radius, 170), 2);
      const int ry = static_cast<int>(std::lround(radius * screen->pixelAspect));
      EXPECT_EQ(at(d, 320, 170 - ry), 2) << edition->name << " radius " << radius;
    }
  }
}

TEST(Circle, ArcRunsCounterclockwiseFromStartToEnd) {
  TestDisplay t(spinwordEdition().screen);
  Display& d = t.display;
  d.graphicsMode();
  d.circle(100, 100, 40, 3, 0.0, std::numbers::pi / 2);  // right, then up
  EXPECT_EQ(at(d, 140, 100), 3);
  EXPECT_EQ(at(d, 100, 60), 3);
  EXPECT_EQ(at(d, 100, 140), 0);
  EXPECT_EQ(at(d, 60, 100), 0);
  d.clear();
  d.circle(100, 100, 40, 3, 3 * std::numbers::pi / 2, std::numbers::pi / 2);  // through angle 0
  EXPECT_EQ(at(d, 140, 100), 3);
  EXPECT_EQ(at(d, 60, 100), 0);
}

TEST(PlacePen, TakesTheTextForeground) {
  TestDisplay t(spinwordEdition().screen);
  Display& d = t.display;
  d.graphicsMode();
  d.setColor(11);
  d.placePen(7, 9);
  EXPECT_EQ(d.pen().x256, 7 * 256);
  EXPECT_EQ(d.pen().y256, 9 * 256);
  EXPECT_EQ(d.pen().attr, 11);
  EXPECT_EQ(at(d, 7, 9), 11);
}

TEST(PaletteSets, DifferOnlyInTheWheelColoursAndRotate) {
  for (const Edition* edition : {&spinwordEdition(), &turnwordEdition()}) {
    const ScreenShape* screen = &edition->screen;
    const auto& tables = screen->paletteTables;
    for (int k = 1; k <= 5; ++k) {
      const auto& set = tables[static_cast<std::size_t>(k - 1)];
      for (std::size_t a = 0; a < 16; ++a) {
        if (a < 3 || a > 7) {
          EXPECT_EQ(set[a], tables[0][a]) << edition->name << " set " << k << " attr " << a;
        }
      }
      // Attribute 3 + j shows W((j + k - 1) mod 5 + 1): set k + 1 moves every colour along.
      const auto& next = tables[static_cast<std::size_t>(k % 5)];
      for (std::size_t j = 0; j < 5; ++j) EXPECT_EQ(next[3 + j], set[3 + (j + 1) % 5]);
      std::set<std::uint32_t> wheel(set.begin() + 3, set.begin() + 8);
      EXPECT_EQ(wheel.size(), 5u);
    }
  }
  EXPECT_EQ(spinwordEdition().screen.paletteTables[0][3], 11565u);  // W1
  EXPECT_EQ(spinwordEdition().screen.paletteTables[1][3], 2621440u);  // W2
  EXPECT_EQ(turnwordEdition().screen.paletteTables[4][3], 20u);       // W5
}

TEST(PaletteColours, EntryFormats) {
  const struct {
    PaletteFormat format;
    std::uint32_t entry;
    Rgb colour;
  } cases[] = {
      {PaletteFormat::Rgb18, 3947580, {243, 243, 243}}, {PaletteFormat::Rgb18, 2621440, {0, 0, 162}},
      {PaletteFormat::Rgb18, 60, {243, 0, 0}},          {PaletteFormat::Rgb18, 11565, {182, 182, 0}},
      {PaletteFormat::ColorNumber6, 7, {170, 170, 170}}, {PaletteFormat::ColorNumber6, 20, {170, 85, 0}},
      {PaletteFormat::ColorNumber6, 63, {255, 255, 255}}, {PaletteFormat::ColorNumber6, 4, {170, 0, 0}},
      {PaletteFormat::ColorNumber6, 9, {0, 0, 255}},
  };
  for (const auto& c : cases) EXPECT_EQ(paletteEntryColour(c.format, c.entry), c.colour) << c.entry;
  for (int v = 0; v <= 63; ++v) EXPECT_EQ(sixBitTo8(v), (v * 255 + 31) / 63);
  EXPECT_EQ(sixBitTo8(63), 255);
}

// The picture of a screen holding every attribute: a palette change recolours exactly the
// pixels of the attributes whose entry changed, and nothing needs drawing again.
TEST(RenderRgb, SetOneToTwoChangesOnlyTheWheelAttributes) {
  TestDisplay t(spinwordEdition().screen);
  Display& d = t.display;
  d.graphicsMode();
  for (int a = 0; a < 16; ++a) d.fillBox(a * 40, 0, a * 40 + 39, 479, a);
  d.setPaletteSet(1);
  std::vector<std::uint8_t> one, two;
  int w = 0, h = 0;
  d.renderRgb(one, w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  const auto drawn = d.page(0).pixels;
  d.setPaletteSet(2);
  d.renderRgb(two, w, h);
  EXPECT_EQ(d.page(0).pixels, drawn);
  for (int a = 0; a < 16; ++a) {
    const std::size_t i = static_cast<std::size_t>(a * 40 + 20) * 3;
    const bool changed = one[i] != two[i] || one[i + 1] != two[i + 1] || one[i + 2] != two[i + 2];
    EXPECT_EQ(changed, a >= 3 && a <= 7) << "attribute " << a;
  }
  EXPECT_EQ(t.backend.paletteSets, (std::vector<int>{1, 2}));
  EXPECT_EQ(d.paletteSetInForce(), 2);
  d.resetPalette();
  EXPECT_EQ(d.paletteSetInForce(), 0);
  EXPECT_EQ(d.palette(), defaultPalette());
}

TEST(RenderRgb, TextScreenFromCellsInTheStandardColours) {
  TestDisplay t(turnwordEdition().screen);
  Display& d = t.display;
  d.textMode();
  d.setColor(7, 1);
  d.clear();
  d.print("\xDB", false);  // a full block in light grey
  std::vector<std::uint8_t> rgb;
  int w = 0, h = 0;
  d.renderRgb(rgb, w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 400);
  const auto pixel = [&](int x, int y) {
    const std::size_t i = static_cast<std::size_t>(y * w + x) * 3;
    return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  EXPECT_EQ(pixel(0, 0), (Rgb{170, 170, 170}));
  EXPECT_EQ(pixel(7, 15), (Rgb{170, 170, 170}));
  EXPECT_EQ(pixel(8, 0), (Rgb{0, 0, 170}));    // cleared to the blue background
  EXPECT_EQ(pixel(639, 399), (Rgb{0, 0, 170}));
}

TEST(RenderRgb, TurnwordShowsTheShownPage) {
  TestDisplay t(turnwordEdition().screen);
  Display& d = t.display;
  d.graphicsMode(1, 0);
  d.fillBox(0, 0, 639, 349, 15);
  std::vector<std::uint8_t> rgb;
  int w = 0, h = 0;
  d.renderRgb(rgb, w, h);
  EXPECT_EQ(h, 350);
  EXPECT_EQ(rgb[0], 0);  // page 0, still black
  d.graphicsMode(1, 1);
  d.renderRgb(rgb, w, h);
  EXPECT_EQ(rgb[0], 255);
}

// Packed pixels come back as they were, whatever the lengths of their runs (the length is one
// byte up to 15, then seven bits a byte), and match only the very same pixels.
TEST(PackedPixels, RunsOfEveryLengthComeBackAndMatchOnlyThemselves) {
  const std::size_t lengths[] = {1, 2, 15, 16, 127, 128, 16383, 16384, 307200};
  for (const std::size_t length : lengths) {
    SCOPED_TRACE(length);
    // A run of `length`, then single pixels of every attribute, then the run again.
    std::vector<std::uint8_t> pixels(length, 9);
    for (std::uint8_t a = 0; a < 16; ++a) pixels.push_back(a);
    pixels.insert(pixels.end(), length, 14);
    const PackedPixels packed(pixels);
    EXPECT_TRUE(packed.matches(pixels));
    std::vector<std::uint8_t> out(pixels.size(), 3);
    packed.unpackInto(out);
    EXPECT_TRUE(out == pixels);
    for (const std::size_t changed : {std::size_t{0}, length - 1, length + 7, pixels.size() - 1}) {
      std::vector<std::uint8_t> other = pixels;
      other[changed] ^= 1;
      EXPECT_FALSE(packed.matches(other)) << "pixel " << changed;
    }
    // Another number of pixels neither matches nor is written over.
    std::vector<std::uint8_t> longer = pixels;
    longer.push_back(14);
    EXPECT_FALSE(packed.matches(longer));
    std::vector<std::uint8_t> untouched(pixels.size() + 1, 3);
    packed.unpackInto(untouched);
    EXPECT_TRUE(std::all_of(untouched.begin(), untouched.end(), [](std::uint8_t v) { return v == 3; }));
  }
}

}  // namespace
}  // namespace sw

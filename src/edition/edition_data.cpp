// SPDX-License-Identifier: MIT
// The larger data of the two editions: their screens with the palette sets, and their
// drawings.
#include "edition/edition_data.h"

#include <array>
#include <cstdint>

namespace sw {

namespace {

using Table = std::array<std::uint32_t, 16>;
using Tables = std::array<Table, 5>;

// Set k (1 to 5) shows wheel colour W((j + k - 1) mod 5 + 1) in attribute 3 + j, so each step
// from one set to the next moves every wheel colour one wedge along.
constexpr Tables rotatedSets(const Table& set1) {
  Tables sets{};
  for (int k = 1; k <= 5; ++k) {
    Table t = set1;
    for (int j = 0; j < 5; ++j) t[static_cast<std::size_t>(3 + j)] = set1[static_cast<std::size_t>(3 + (j + k - 1) % 5)];
    sets[static_cast<std::size_t>(k - 1)] = t;
  }
  return sets;
}

// blue x 65536 + green x 256 + red, each 0 to 63.
constexpr std::uint32_t bgr(std::uint32_t blue, std::uint32_t green, std::uint32_t red) {
  return blue * 65536 + green * 256 + red;
}

constexpr Table kSpinwordSet1 = {
    bgr(0, 0, 0),    bgr(0, 0, 0),    bgr(0, 40, 0),   bgr(0, 45, 45),
    bgr(40, 0, 0),   bgr(0, 0, 40),   bgr(40, 0, 40),  bgr(0, 30, 40),
    bgr(60, 0, 0),   bgr(60, 0, 0),   bgr(0, 60, 0),   bgr(0, 0, 60),
    bgr(0, 0, 60),   bgr(0, 60, 60),  bgr(60, 60, 60), bgr(0, 30, 30),
};

constexpr Table kTurnwordSet1 = {0, 0, 2, 6, 9, 12, 5, 20, 1, 2, 3, 4, 5, 6, 7, 9};

}  // namespace

constinit const ScreenShape kSpinwordScreen{
    .widthPx = 640,
    .heightPx = 480,
    .textRows = 30,
    .textCols = 80,
    .cellWidthPx = 8,
    .cellHeightPx = 16,
    .pixelAspect = 1.0,
    .pages = 1,
    .paletteFormat = PaletteFormat::Rgb18,
    .paletteTables = rotatedSets(kSpinwordSet1),
};

constinit const ScreenShape kTurnwordScreen{
    .widthPx = 640,
    .heightPx = 350,
    .textRows = 25,
    .textCols = 80,
    .cellWidthPx = 8,
    .cellHeightPx = 14,
    // 350 lines shown at 4:3 on a 640-wide screen.
    .pixelAspect = 350.0 * 4.0 / (640.0 * 3.0),
    .pages = 2,
    .paletteFormat = PaletteFormat::ColorNumber6,
    .paletteTables = rotatedSets(kTurnwordSet1),
};

namespace {

using namespace drawstep;

// The steps with their optional parts spelt out.
DrawStep ring(PixelPoint c, int radius, int attr) { return Circle{c, radius, attr, std::nullopt, std::nullopt}; }
DrawStep arc(PixelPoint c, int radius, int attr, double start_rad, double end_rad) {
  return Circle{c, radius, attr, start_rad, end_rad};
}
DrawStep fill(PixelPoint at, int fill_attr, int border_attr) { return Paint{at, fill_attr, border_attr}; }
DrawStep fillInForeground(PixelPoint at) { return Paint{at, std::nullopt, std::nullopt}; }
DrawStep colour(int fg) { return Colour{fg, std::nullopt}; }
DrawStep colour(int fg, int bg) { return Colour{fg, bg}; }

}  // namespace

// SPINWORD's wheel on its one page: the play area (text rows 1 to 23), three fans from the
// wheel up to the top edge, each outlined and filled in its colour, and the body: a black
// disc (which wipes the fan lines inside it), rim, rings, hub, spokes and wedges.
Drawing spinwordWheel(PixelPoint c) {
  return {
      FillBox{{0, 0, 640, 366}, 2},
      colour(8),
      PenAt{c},
      Commands{"TA =-60U275"},
      Commands{"TA =0U75"},
      Commands{"TA =90U115"},
      PenAt{c},
      Commands{"TA =-30U244"},
      ring(c, 144, 8),
      fill({500, 30}, 8, 8),

      colour(13),
      PenAt{c},
      Commands{"TA =-30U244"},
      Commands{"TA =90U244"},
      Commands{"TA =210U244"},
      ring(c, 144, 13),
      fill({320, 30}, 13, 13),

      colour(11),
      PenAt{c},
      Commands{"TA =60U275"},
      Commands{"TA =0U75"},
      Commands{"TA =-90U124"},
      PenAt{c},
      Commands{"TA =30U244"},
      ring(c, 144, 11),
      fill({150, 30}, 11, 11),

      ring(c, 140, 3),
      fill(c, 1, 3),
      ring(c, 140, 2),
      ring(c, 56, 2),
      ring(c, 142, 1),
      ring(c, 143, 3),
      ring(c, 144, 1),
      ring(c, 55, 2),
      fill(c, 2, 2),
      ring(c, 55, 0),
      ring(c, 53, 0),
      SpokesAndWedges{c, "BR56NR85", "BU65"},
  };
}

// TURNWORD's wheel, on the written page with colour 2 on background 0 in force: rings, the
// green hub (in the foreground attribute), the play area (everything outside the black ring),
// spokes and wedges, and three sections standing on arcs of radius 160, each closed by its
// own lines.
Drawing turnwordWheel(PixelPoint c) {
  return {
      ring(c, 150, 2),
      ring(c, 56, 2),
      ring(c, 152, 1),
      ring(c, 153, 3),
      ring(c, 154, 1),
      fillInForeground(c),
      Commands{"C8"},
      PenAt{{1, 1}},
      fill({1, 1}, 2, 1),
      SpokesAndWedges{c, "BR56NR94", "BU45"},
      ring(c, 55, 11),
      colour(14, 0),

      arc(c, 160, 8, 0.5236, 1.2217),
      arc(c, 160, 13, 1.2217, 1.9199),
      arc(c, 160, 11, 1.9199, 2.618),

      PenAt{c},
      Commands{"C8"},
      Commands{"TA =-60BU118 U85"},
      Commands{"A0"},
      Commands{"U70 L155"},
      Commands{"TA =160U65"},
      Commands{"A0"},
      Commands{"BR20"},
      Commands{"P8,8"},

      PenAt{c},
      Commands{"C13"},
      Commands{"TA =-20BU118 U64"},
      Commands{"A0"},
      Commands{"L170"},
      Commands{"TA =200U65"},
      Commands{"BG20 P13,13"},

      PenAt{c},
      Commands{"C11"},
      Commands{"TA =60BU118 U85"},
      Commands{"A0"},
      Commands{"U70 R155"},
      Commands{"TA =-160U65"},
      Commands{"A0"},
      Commands{"BL20 P11,11"},
  };
}

// TURNWORD's legend bar at the left and the black band behind the prompt rows.
Drawing turnwordFrameShapes() {
  return {
      PenAt{{0, 154}},
      Commands{"C2D72R1U72R1D72"},
      PenAt{{0, 293}},
      Commands{"C0"},
      Commands{"r640d60l640u60bf5p0,0"},
  };
}

}  // namespace sw

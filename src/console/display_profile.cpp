// The two builds' screens and their five palette sets.
#include "console/display_profile.h"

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

const DisplayProfile kSpinwordProfile{
    .name = "SPINWORD",
    .width_px = 640,
    .height_px = 480,
    .text_rows = 30,
    .text_cols = 80,
    .cell_w_px = 8,
    .cell_h_px = 16,
    .pixel_aspect = 1.0,
    .pages = 1,
    .palette_format = PaletteFormat::Rgb18,
    .wheel_centre_x = 320,
    .wheel_centre_y = 216,
    .hub_row = 14,
    .hub_col = 36,
    .palette_tables = rotatedSets(kSpinwordSet1),
};

const DisplayProfile kTurnwordProfile{
    .name = "TURNWORD",
    .width_px = 640,
    .height_px = 350,
    .text_rows = 25,
    .text_cols = 80,
    .cell_w_px = 8,
    .cell_h_px = 14,
    // 350 lines shown at 4:3 on a 640-wide screen.
    .pixel_aspect = 350.0 * 4.0 / (640.0 * 3.0),
    .pages = 2,
    .palette_format = PaletteFormat::ColorNumber6,
    .wheel_centre_x = 320,
    .wheel_centre_y = 175,
    .hub_row = 13,
    .hub_col = 36,
    .palette_tables = rotatedSets(kTurnwordSet1),
};

}  // namespace sw

#pragma once
// The constant configuration of each build's screen.

#include <array>
#include <cstdint>
#include <string_view>

namespace sw {

enum class PaletteFormat {
  Rgb18,         // blue x 65536 + green x 256 + red, each component 0 to 63
  ColorNumber6,  // 0 to 63: bit 0 blue, 1 green, 2 red at 2/3; bit 3 blue, 4 green, 5 red at 1/3
};

struct DisplayProfile {
  std::string_view name;  // "SPINWORD" or "TURNWORD": window title and diagnostics
  int width_px;
  int height_px;
  int text_rows;  // text grid of the graphics screen
  int text_cols;
  int cell_w_px;
  int cell_h_px;
  double pixel_aspect;  // width of a pixel over its height
  int pages;            // graphics pages
  PaletteFormat palette_format;
  int wheel_centre_x;
  int wheel_centre_y;
  int hub_row;
  int hub_col;
  // The five palette sets as built-in tables, entries in the format above.
  std::array<std::array<std::uint32_t, 16>, 5> palette_tables;
};

extern const DisplayProfile kSpinwordProfile;
extern const DisplayProfile kTurnwordProfile;

// The plain text screen both builds use for questions, the editor and the closing screen.
inline constexpr int kTextModeRows = 25;
inline constexpr int kTextModeCols = 80;
inline constexpr int kTextModeCellW = 8;
inline constexpr int kTextModeCellH = 16;

// Clock ticks per second of the tone durations and of `seconds`.
inline constexpr double kTicksPerSecond = 18.2;

}  // namespace sw

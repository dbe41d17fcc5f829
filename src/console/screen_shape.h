#pragma once
// SPDX-License-Identifier: MIT
// The shape of an edition's graphics screen, as the console layer needs it: its size, text
// grid, pages and palette sets. The values of each edition are in its Edition record.

#include <array>
#include <cstdint>

namespace sw {

enum class PaletteFormat {
  Rgb18,         // blue x 65536 + green x 256 + red, each component 0 to 63
  ColorNumber6,  // 0 to 63: bit 0 blue, 1 green, 2 red at 2/3; bit 3 blue, 4 green, 5 red at 1/3
};

struct ScreenShape {
  int widthPx = 640;
  int heightPx = 480;
  int textRows = 30;  // text grid of the graphics screen
  int textCols = 80;
  int cellWidthPx = 8;
  int cellHeightPx = 16;
  double pixelAspect = 1.0;  // width of a pixel over its height
  int pages = 1;             // graphics pages
  PaletteFormat paletteFormat = PaletteFormat::Rgb18;
  // The five palette sets as built-in tables, entries in the format above.
  std::array<std::array<std::uint32_t, 16>, 5> paletteTables{};
};

// The plain text screen every edition uses for questions, the editor and the closing screen.
inline constexpr int kTextModeRows = 25;
inline constexpr int kTextModeCols = 80;
inline constexpr int kTextModeCellW = 8;
inline constexpr int kTextModeCellH = 16;

// Clock ticks per second of the tone durations and of `seconds`.
inline constexpr double kTicksPerSecond = 18.2;

}  // namespace sw

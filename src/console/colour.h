#pragma once
// SPDX-License-Identifier: MIT
// Colour values and the conversions between the palette formats.

#include <array>
#include <cstdint>

#include "console/screen_shape.h"

namespace sw {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

using Palette = std::array<Rgb, 16>;

// A 6-bit colour component (0 to 63) as 8 bits: 63 gives 255.
constexpr std::uint8_t sixBitTo8(int c) { return static_cast<std::uint8_t>((c * 255 + 31) / 63); }

// One palette-table entry of the given format as a displayed colour.
Rgb paletteEntryColour(PaletteFormat format, std::uint32_t entry);

// The display's default 16 colours (graphics mode before any set, and the text mode).
const Palette& defaultPalette();

// PaletteSet k (1 to 5) of a screen shape, built from its table.
Palette paletteSet(const ScreenShape& shape, int set);

}  // namespace sw

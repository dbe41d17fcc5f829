// SPDX-License-Identifier: MIT
// Palette entries of both formats as displayed colours.
#include "console/colour.h"

namespace sw {

Rgb paletteEntryColour(PaletteFormat format, std::uint32_t entry) {
  if (format == PaletteFormat::Rgb18) {
    const auto component = [entry](int shift) { return sixBitTo8(static_cast<int>((entry >> shift) & 63U)); };
    return Rgb{component(0), component(8), component(16)};
  }
  // A colour number: the low three bits at two-thirds intensity, the high three at one third.
  const auto component = [entry](int bit) {
    const int six_bit = ((entry >> bit) & 1U ? 42 : 0) + ((entry >> (bit + 3)) & 1U ? 21 : 0);
    return sixBitTo8(six_bit);
  };
  return Rgb{component(2), component(1), component(0)};
}

const Palette& defaultPalette() {
  // The 16 standard colours; brown (6) is the one whose green is halved.
  static const Palette kDefault = {{
      {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
      {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
      {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
      {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
  }};
  return kDefault;
}

Palette paletteSet(const ScreenShape& shape, int set) {
  Palette palette{};
  if (set < 1 || set > 5) return defaultPalette();
  const auto& table = shape.paletteTables[static_cast<std::size_t>(set - 1)];
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = paletteEntryColour(shape.paletteFormat, table[i]);
  return palette;
}

}  // namespace sw

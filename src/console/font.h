#pragma once
// SPDX-License-Identifier: MIT
// The code page 437 glyphs of the screen: 8 pixels wide, 16 rows (the text screen and the
// 640 x 480 graphics screen) or 14 rows (the 640 x 350 graphics screen).

#include <array>
#include <cstdint>

namespace sw {

// 256 glyphs one after the other, one byte per pixel row, bit 7 the leftmost pixel.
extern const std::array<std::uint8_t, 256 * 16> kFont8x16;
extern const std::array<std::uint8_t, 256 * 14> kFont8x14;

// The rows of one glyph: 16 bytes for a cell 16 pixels high, otherwise 14.
inline const std::uint8_t* glyphRows(int cell_h_px, std::uint8_t code) {
  if (cell_h_px == 16) return kFont8x16.data() + static_cast<std::size_t>(code) * 16;
  return kFont8x14.data() + static_cast<std::size_t>(code) * 14;
}

}  // namespace sw

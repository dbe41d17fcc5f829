// SPDX-License-Identifier: MIT
// The shown screen as RGB: the pixels through the palette, or the text cells through the font.
#include <cstring>

#include "console/display.h"
#include "console/font.h"

namespace sw {
namespace {

using Lut = std::array<std::array<std::uint8_t, 3>, 16>;

Lut lutOf(const Palette& palette) {
  Lut lut{};
  for (std::size_t i = 0; i < 16; ++i) lut[i] = {palette[i].r, palette[i].g, palette[i].b};
  return lut;
}

void renderPixels(const Page& page, const Palette& palette, std::uint8_t* out) {
  const Lut lut = lutOf(palette);
  const std::size_t n = page.pixels.size();
  const std::uint8_t* in = page.pixels.data();
  for (std::size_t i = 0; i < n; ++i) {
    std::memcpy(out + 3 * i, lut[in[i] & 15U].data(), 3);
  }
}

// The text screen: each cell's glyph in its foreground over its background, from the
// standard text colours (palette sets do not apply there). No cursor is drawn.
void renderText(const Page& page, std::uint8_t* out) {
  const Lut lut = lutOf(defaultPalette());
  const std::size_t stride = static_cast<std::size_t>(page.cols) * kTextModeCellW * 3;
  for (int row = 1; row <= page.rows; ++row) {
    for (int col = 1; col <= page.cols; ++col) {
      const Cell& cell = page.cell(row, col);
      const std::uint8_t* glyph = glyphRows(kTextModeCellH, cell.ch);
      const auto& fg = lut[cell.fg & 15U];
      const auto& bg = lut[cell.bg & 15U];
      std::uint8_t* cell_out = out + static_cast<std::size_t>((row - 1) * kTextModeCellH) * stride +
                               static_cast<std::size_t>((col - 1) * kTextModeCellW * 3);
      for (int r = 0; r < kTextModeCellH; ++r) {
        std::uint8_t* px = cell_out + static_cast<std::size_t>(r) * stride;
        const unsigned bits = glyph[r];
        for (int b = 0; b < 8; ++b) std::memcpy(px + 3 * b, ((bits << b) & 0x80U) ? fg.data() : bg.data(), 3);
      }
    }
  }
}

}  // namespace

void Display::renderRgb(std::vector<std::uint8_t>& out, int& width, int& height) const {
  const Page& page = shown();
  if (mode_ == Mode::Text) {
    width = page.cols * kTextModeCellW;
    height = page.rows * kTextModeCellH;
  } else {
    width = page.widthPx;
    height = page.heightPx;
  }
  out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  if (mode_ == Mode::Text) {
    renderText(page, out.data());
  } else {
    renderPixels(page, palette_, out.data());
  }
}

}  // namespace sw

// SPDX-License-Identifier: MIT
// The shown screen as 32-bit pixels, and its place in the window.
#include "console/picture/picture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "console/display.h"
#include "console/font.h"

namespace sw {
namespace {

// The underline cursor covers these pixel rows of a 16-row cell, as the text screen's
// default cursor does.
constexpr int kCursorFirstRow = 13;
constexpr int kCursorLastRow = 14;

// Per glyph row (8 pixels, the leftmost in the high bit), one byte a pixel in memory order:
// 0xFF where lit, so a glyph row is drawn as one 8-byte word, without a branch per pixel.
constexpr std::array<std::uint64_t, 256> kByteLit = [] {
  std::array<std::uint64_t, 256> lit{};
  for (unsigned b = 0; b < 256; ++b) {
    for (unsigned x = 0; x < 8; ++x) {
      const unsigned byte = std::endian::native == std::endian::little ? x : 7 - x;
      if ((b & (0x80U >> x)) != 0) lit[b] |= std::uint64_t{0xFF} << (8 * byte);
    }
  }
  return lit;
}();

Colours argbPalette(const Palette& palette) {
  Colours out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const Rgb& c = palette[i];
    out[i] = 0xFF000000U | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
  }
  return out;
}

// A colour number in every byte of a word.
std::uint64_t everyByte(unsigned colour) { return std::uint64_t{colour & 15U} * 0x0101010101010101ULL; }

// Cells [first_col, last_col] of one text row, drawn pixel row by pixel row so the writes
// run along the picture's lines.
void renderCells(const Page& page, int row, int first_col, int last_col, std::uint8_t* __restrict out,
                 int pitch_px) {
  struct Look {
    std::uint64_t bg = 0;
    std::uint64_t diff = 0;  // fg ^ bg in every byte
    const std::uint8_t* bits = nullptr;
  };
  std::array<Look, 128> looks{};  // more columns than a text screen has; wider runs go in parts
  const int count = std::min(last_col - first_col + 1, static_cast<int>(looks.size()));
  if (count <= 0) return;
  if (first_col + count <= last_col) renderCells(page, row, first_col + count, last_col, out, pitch_px);
  for (int i = 0; i < count; ++i) {
    const Cell& cell = page.cell(row, first_col + i);
    const std::uint64_t bg = everyByte(cell.bg);
    looks[static_cast<std::size_t>(i)] = Look{bg, everyByte(cell.fg) ^ bg, glyphRows(kTextModeCellH, cell.ch)};
  }
  std::uint8_t* top_left =
      out + static_cast<std::ptrdiff_t>((row - 1) * kTextModeCellH) * pitch_px + (first_col - 1) * kTextModeCellW;
  for (int r = 0; r < kTextModeCellH; ++r) {
    std::uint8_t* __restrict line = top_left + static_cast<std::ptrdiff_t>(r) * pitch_px;
    for (int i = 0; i < count; ++i) {
      const Look& look = looks[static_cast<std::size_t>(i)];
      const std::uint64_t px = look.bg ^ (kByteLit[look.bits[r]] & look.diff);
      std::memcpy(line + static_cast<std::ptrdiff_t>(i) * kTextModeCellW, &px, sizeof px);
    }
  }
}

void renderText(const Page& page, std::uint8_t* out, int pitch_px) {
  for (int row = 1; row <= page.rows; ++row) renderCells(page, row, 1, page.cols, out, pitch_px);
}

void renderCursor(const Page& page, const CursorLook& cursor, std::uint8_t* out, int pitch_px) {
  if (!cursor.shown || cursor.row < 1 || cursor.row > page.rows || cursor.col < 1 || cursor.col > page.cols) return;
  const auto colour = static_cast<std::uint8_t>(page.cell(cursor.row, cursor.col).fg & 15U);
  for (int r = kCursorFirstRow; r <= kCursorLastRow; ++r) {
    std::uint8_t* line = out + static_cast<std::ptrdiff_t>((cursor.row - 1) * kTextModeCellH + r) * pitch_px +
                         (cursor.col - 1) * kTextModeCellW;
    std::fill(line, line + kTextModeCellW, colour);
  }
}

// The text screen keeps the standard colours; palette sets do not reach it.
const Colours& textColours() {
  static const auto colours = argbPalette(defaultPalette());
  return colours;
}

void renderPixels(const Page& page, std::uint8_t* out, int pitch_px) {
  const std::uint8_t* in = page.pixels.data();
  for (int y = 0; y < page.heightPx; ++y) {
    std::uint8_t* line = out + static_cast<std::ptrdiff_t>(y) * pitch_px;
    for (int x = 0; x < page.widthPx; ++x) line[x] = static_cast<std::uint8_t>(*in++ & 15U);
  }
}

bool showsPixels(const Display& display) { return display.mode() == Mode::Graphics && !display.shown().pixels.empty(); }

}  // namespace

Colours shownColours(const Display& display) {
  if (showsPixels(display)) return argbPalette(display.palette());
  return textColours();
}

void pictureSize(const Display& display, int& width_px, int& height_px) {
  const Page& page = display.shown();
  width_px = page.widthPx;
  height_px = page.heightPx;
}

void renderIndexed(const Display& display, const CursorLook& cursor, std::uint8_t* out, int pitch_px) {
  const Page& page = display.shown();
  if (showsPixels(display)) {
    renderPixels(page, out, pitch_px);
    return;
  }
  renderText(page, out, pitch_px);
  renderCursor(page, cursor, out, pitch_px);
}

IndexedPicture renderIndexed(const Display& display, const CursorLook& cursor) {
  IndexedPicture picture;
  pictureSize(display, picture.widthPx, picture.heightPx);
  picture.index.assign(static_cast<std::size_t>(std::max(0, picture.widthPx)) *
                           static_cast<std::size_t>(std::max(0, picture.heightPx)),
                       0);
  renderIndexed(display, cursor, picture.index.data(), picture.widthPx);
  picture.colours = shownColours(display);
  return picture;
}

Picture coloured(const IndexedPicture& picture) {
  Picture out;
  out.widthPx = picture.widthPx;
  out.heightPx = picture.heightPx;
  out.argb.resize(picture.index.size());
  for (std::size_t i = 0; i < picture.index.size(); ++i) out.argb[i] = picture.colours[picture.index[i] & 15U];
  return out;
}

void renderPicture(const Display& display, const CursorLook& cursor, std::uint32_t* out, int pitch_px) {
  int width_px = 0;
  int height_px = 0;
  pictureSize(display, width_px, height_px);
  if (width_px <= 0 || height_px <= 0) return;
  // The colour numbers first, at the start of each row's own words; then each row turned to
  // colours from its right end, where a word written covers only numbers already read.
  auto* numbers = reinterpret_cast<std::uint8_t*>(out);
  const int pitch_bytes = pitch_px * static_cast<int>(sizeof(std::uint32_t));
  renderIndexed(display, cursor, numbers, pitch_bytes);
  const Colours colours = shownColours(display);
  for (int y = 0; y < height_px; ++y) {
    const std::uint8_t* in = numbers + static_cast<std::ptrdiff_t>(y) * pitch_bytes;
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * pitch_px;
    for (int x = width_px - 1; x >= 0; --x) line[x] = colours[in[x] & 15U];
  }
}

void renderTextCells(const Display& display, const CursorLook& cursor, int row, int first_col, int last_col,
                     std::uint8_t* out, int pitch_px) {
  const Page& page = display.shown();
  if (display.mode() != Mode::Text || row < 1 || row > page.rows) return;
  first_col = std::max(first_col, 1);
  last_col = std::min(last_col, page.cols);
  if (first_col > last_col) return;
  renderCells(page, row, first_col, last_col, out, pitch_px);
  if (cursor.row == row && cursor.col >= first_col && cursor.col <= last_col) renderCursor(page, cursor, out, pitch_px);
}

Picture renderPicture(const Display& display, const CursorLook& cursor) { return coloured(renderIndexed(display, cursor)); }

Area letterbox(int window_w_px, int window_h_px) {
  Area area;
  if (window_w_px <= 0 || window_h_px <= 0) return area;
  // Whichever side is the tighter fit decides; the other gets the borders.
  if (static_cast<long long>(window_w_px) * 3 <= static_cast<long long>(window_h_px) * 4) {
    area.w = window_w_px;
    area.h = std::max(1, window_w_px * 3 / 4);
  } else {
    area.h = window_h_px;
    area.w = std::max(1, window_h_px * 4 / 3);
  }
  area.x = (window_w_px - area.w) / 2;
  area.y = (window_h_px - area.h) / 2;
  return area;
}

int openingMultiple(int desktop_w_px, int desktop_h_px) {
  return std::max(1, std::min(desktop_w_px / 640, desktop_h_px / 480));
}

}  // namespace sw

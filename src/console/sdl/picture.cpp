// SPDX-License-Identifier: MIT
// The shown screen as 32-bit pixels, and its place in the window.
#include "console/sdl/picture.h"

#include <algorithm>
#include <array>

#include "console/display.h"
#include "console/font.h"

namespace sw {
namespace {

// The underline cursor covers these pixel rows of a 16-row cell, as the text screen's
// default cursor does.
constexpr int kCursorFirstRow = 13;
constexpr int kCursorLastRow = 14;

// Per half row of a glyph (4 pixels, the leftmost in the high bit): all ones where lit, so
// a glyph row is drawn without a branch per pixel, four pixels at a time.
constexpr std::array<std::array<std::uint32_t, 4>, 16> kNibbleLit = [] {
  std::array<std::array<std::uint32_t, 4>, 16> lit{};
  for (unsigned n = 0; n < 16; ++n) {
    for (unsigned x = 0; x < 4; ++x) lit[n][x] = (n & (8U >> x)) != 0 ? 0xFFFFFFFFU : 0U;
  }
  return lit;
}();

std::array<std::uint32_t, 16> argbPalette(const Palette& palette) {
  std::array<std::uint32_t, 16> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const Rgb& c = palette[i];
    out[i] = 0xFF000000U | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
  }
  return out;
}

// Cells [first_col, last_col] of one text row, drawn pixel row by pixel row so the writes
// run along the picture's lines.
void renderCells(const Page& page, const std::array<std::uint32_t, 16>& colours, int row, int first_col,
                 int last_col, std::uint32_t* __restrict out, int pitch_px) {
  struct Look {
    std::uint32_t bg = 0;
    std::uint32_t diff = 0;  // fg ^ bg
    const std::uint8_t* bits = nullptr;
  };
  std::array<Look, 128> looks{};  // more columns than a text screen has; wider runs go in parts
  const int count = std::min(last_col - first_col + 1, static_cast<int>(looks.size()));
  if (count <= 0) return;
  if (first_col + count <= last_col) renderCells(page, colours, row, first_col + count, last_col, out, pitch_px);
  for (int i = 0; i < count; ++i) {
    const Cell& cell = page.cell(row, first_col + i);
    const std::uint32_t fg = colours[cell.fg & 15U];
    const std::uint32_t bg = colours[cell.bg & 15U];
    looks[static_cast<std::size_t>(i)] = Look{bg, fg ^ bg, glyphRows(kTextModeCellH, cell.ch)};
  }
  std::uint32_t* top_left =
      out + static_cast<std::ptrdiff_t>((row - 1) * kTextModeCellH) * pitch_px + (first_col - 1) * kTextModeCellW;
  for (int r = 0; r < kTextModeCellH; ++r) {
    std::uint32_t* __restrict line = top_left + static_cast<std::ptrdiff_t>(r) * pitch_px;
    for (int i = 0; i < count; ++i) {
      const Look& look = looks[static_cast<std::size_t>(i)];
      const std::uint8_t b = look.bits[r];
      const auto& left = kNibbleLit[b >> 4];
      const auto& right = kNibbleLit[b & 15U];
      std::uint32_t* __restrict px = line + static_cast<std::ptrdiff_t>(i) * kTextModeCellW;
      for (std::size_t x = 0; x < 4; ++x) px[x] = look.bg ^ (left[x] & look.diff);
      for (std::size_t x = 0; x < 4; ++x) px[4 + x] = look.bg ^ (right[x] & look.diff);
    }
  }
}

void renderText(const Page& page, const std::array<std::uint32_t, 16>& colours, std::uint32_t* out,
                int pitch_px) {
  for (int row = 1; row <= page.rows; ++row) renderCells(page, colours, row, 1, page.cols, out, pitch_px);
}

void renderCursor(const Page& page, const std::array<std::uint32_t, 16>& colours, const CursorLook& cursor,
                  std::uint32_t* out, int pitch_px) {
  if (!cursor.shown || cursor.row < 1 || cursor.row > page.rows || cursor.col < 1 || cursor.col > page.cols) return;
  const std::uint32_t colour = colours[page.cell(cursor.row, cursor.col).fg & 15U];
  for (int r = kCursorFirstRow; r <= kCursorLastRow; ++r) {
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>((cursor.row - 1) * kTextModeCellH + r) * pitch_px +
                          (cursor.col - 1) * kTextModeCellW;
    std::fill(line, line + kTextModeCellW, colour);
  }
}

// The text screen keeps the standard colours; palette sets do not reach it.
const std::array<std::uint32_t, 16>& textColours() {
  static const auto colours = argbPalette(defaultPalette());
  return colours;
}

void renderPixels(const Page& page, const std::array<std::uint32_t, 16>& colours, std::uint32_t* out,
                  int pitch_px) {
  const std::uint8_t* in = page.pixels.data();
  for (int y = 0; y < page.heightPx; ++y) {
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * pitch_px;
    for (int x = 0; x < page.widthPx; ++x) line[x] = colours[*in++ & 15U];
  }
}

}  // namespace

std::array<std::uint32_t, 16> shownColours(const Display& display) {
  if (display.mode() == Mode::Graphics && !display.shown().pixels.empty()) return argbPalette(display.palette());
  return textColours();
}

void pictureSize(const Display& display, int& width_px, int& height_px) {
  const Page& page = display.shown();
  width_px = page.widthPx;
  height_px = page.heightPx;
}

void renderPicture(const Display& display, const CursorLook& cursor, std::uint32_t* out, int pitch_px) {
  const Page& page = display.shown();
  if (display.mode() == Mode::Graphics && !page.pixels.empty()) {
    renderPixels(page, shownColours(display), out, pitch_px);
    return;
  }
  renderText(page, textColours(), out, pitch_px);
  renderCursor(page, textColours(), cursor, out, pitch_px);
}

void renderTextCells(const Display& display, const CursorLook& cursor, int row, int first_col, int last_col,
                     std::uint32_t* out, int pitch_px) {
  const Page& page = display.shown();
  if (display.mode() != Mode::Text || row < 1 || row > page.rows) return;
  first_col = std::max(first_col, 1);
  last_col = std::min(last_col, page.cols);
  if (first_col > last_col) return;
  renderCells(page, textColours(), row, first_col, last_col, out, pitch_px);
  if (cursor.row == row && cursor.col >= first_col && cursor.col <= last_col) {
    renderCursor(page, textColours(), cursor, out, pitch_px);
  }
}

void renderTextCell(const Display& display, const CursorLook& cursor, int row, int col, std::uint32_t* out,
                    int pitch_px) {
  if (col < 1 || col > display.shown().cols) return;
  renderTextCells(display, cursor, row, col, col, out, pitch_px);
}

Picture renderPicture(const Display& display, const CursorLook& cursor) {
  Picture picture;
  pictureSize(display, picture.widthPx, picture.heightPx);
  picture.argb.assign(static_cast<std::size_t>(picture.widthPx) * static_cast<std::size_t>(picture.heightPx), 0);
  renderPicture(display, cursor, picture.argb.data(), picture.widthPx);
  return picture;
}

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

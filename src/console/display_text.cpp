// SPDX-License-Identifier: MIT
// Printing at the text cursor: wrapping, line ends, scrolling and the glyphs in the pixels.
#include "console/display.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "console/font.h"

namespace sw {

void Display::print(std::string_view text, bool line_end) {
  backend_.checkpoint();
  // An item that does not fit in the rest of the row starts on the next one, unless it
  // already starts at column 1 (then it simply continues row by row).
  const auto length = static_cast<int>(text.size());
  if (length > 0 && col_ != 1 && col_ - 1 + length > cols()) newLine();
  for (const char c : text) putChar(static_cast<std::uint8_t>(c));
  if (speech_ != nullptr && mode_ == Mode::Text) printed_line_.append(text);
  if (line_end) {
    sayPrintedLine();
    newLine();
  }
  touch();
}

void Display::printNumber(double value, bool line_end) { print(numberText(value), line_end); }

void Display::printUsing(std::string_view format, double value) { print(formatUsing(format, value), false); }

// After the last column the cursor waits past the end of the row; only the next character
// moves it on, so a full row followed by a line end advances one row, and a character in
// the very last cell does not scroll the screen.
void Display::putChar(std::uint8_t ch) {
  if (col_ > cols()) newLine();
  Page& p = written();
  Cell& cell = p.cell(row_, col_);
  cell = Cell{ch, fg_, bg_, true};
  if (!p.pixels.empty()) drawGlyph(p, row_, col_);
  ++col_;
}

void Display::newLine() {
  col_ = 1;
  if (row_ < rows()) {
    ++row_;
  } else {
    scrollUp();
  }
}

void Display::scrollUp() {
  Page& p = written();
  const auto cols_n = static_cast<std::size_t>(p.cols);
  std::move(p.cells.begin() + static_cast<std::ptrdiff_t>(cols_n), p.cells.end(), p.cells.begin());
  std::fill(p.cells.end() - static_cast<std::ptrdiff_t>(cols_n), p.cells.end(), Cell{0, fg_, bg_, false});
  if (!p.pixels.empty()) {
    const auto row_bytes = static_cast<std::size_t>(p.widthPx) * static_cast<std::size_t>(shape_.cellHeightPx);
    const auto text_bytes = row_bytes * static_cast<std::size_t>(p.rows);
    std::memmove(p.pixels.data(), p.pixels.data() + row_bytes, text_bytes - row_bytes);
    std::fill(p.pixels.begin() + static_cast<std::ptrdiff_t>(text_bytes - row_bytes),
              p.pixels.begin() + static_cast<std::ptrdiff_t>(text_bytes), std::uint8_t{0});
    stampRows(p, 0, static_cast<std::int64_t>(p.rows) * shape_.cellHeightPx);
  }
  touch();
}

// A character replaces its whole cell: glyph pixels in the foreground, the rest attribute 0.
void Display::drawGlyph(Page& page, int row, int col) {
  const Cell& cell = page.cell(row, col);
  const int cell_h = shape_.cellHeightPx;
  const std::uint8_t* rows_bits = glyphRows(cell_h, cell.ch);
  const int x0 = (col - 1) * shape_.cellWidthPx;
  const int y0 = (row - 1) * cell_h;
  // Each glyph row is 8 pixels: its byte picks the mask of those pixels that take the
  // foreground, laid out in memory order.
  static const std::array<std::uint64_t, 256> kRowMasks = [] {
    std::array<std::uint64_t, 256> masks{};
    for (unsigned bits = 0; bits < 256; ++bits) {
      std::array<std::uint8_t, 8> pixels{};
      for (unsigned b = 0; b < 8; ++b) pixels[b] = (bits & (0x80U >> b)) != 0 ? 0xFF : 0;
      std::memcpy(&masks[bits], pixels.data(), pixels.size());
    }
    return masks;
  }();
  const std::uint64_t fg_everywhere = 0x0101010101010101ULL * cell.fg;
  stampRows(page, y0, y0 + cell_h);
  for (int r = 0; r < cell_h; ++r) {
    std::uint8_t* out = page.pixels.data() + static_cast<std::size_t>((y0 + r) * page.widthPx + x0);
    const std::uint64_t glyph_row = kRowMasks[rows_bits[r]] & fg_everywhere;
    std::memcpy(out, &glyph_row, sizeof glyph_row);
  }
}

}  // namespace sw

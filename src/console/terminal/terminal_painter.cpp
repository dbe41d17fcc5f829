// Terminal output: cursor moves, colour sequences and characters for the changed cells.
#include "console/terminal/terminal_painter.h"

#include <algorithm>

namespace sw {
namespace {

void appendNumber(unsigned value, std::string& out) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) out.push_back(digits[--n]);
}

}  // namespace

void appendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

void TerminalPainter::setTerminalSize(int rows, int cols) {
  if (rows == term_rows_ && cols == term_cols_) return;
  term_rows_ = rows;
  term_cols_ = cols;
  whole_ = true;
}

void TerminalPainter::moveTo(int row, int col, std::string& out) {
  if (at_row_ == row && at_col_ == col) return;
  if (at_row_ == row && at_col_ && *at_col_ < col) {
    // Forward on the same row: "CSI n C" is shorter than a full position.
    out += "\x1b[";
    if (col - *at_col_ > 1) appendNumber(static_cast<unsigned>(col - *at_col_), out);
    out.push_back('C');
  } else {
    out += "\x1b[";
    appendNumber(static_cast<unsigned>(row + 1), out);
    if (col > 0) {
      out.push_back(';');
      appendNumber(static_cast<unsigned>(col + 1), out);
    }
    out.push_back('H');
  }
  at_row_ = row;
  at_col_ = col;
}

void TerminalPainter::appendColour(bool background, TermColour colour, std::string& out) const {
  switch (depth_) {
    case ColourDepth::Direct:
      out += background ? "48;2;" : "38;2;";
      appendNumber((colour >> 16) & 0xFFU, out);
      out.push_back(';');
      appendNumber((colour >> 8) & 0xFFU, out);
      out.push_back(';');
      appendNumber(colour & 0xFFU, out);
      break;
    case ColourDepth::Table256:
      out += background ? "48;5;" : "38;5;";
      appendNumber(colour, out);
      break;
    case ColourDepth::Ansi16:
      appendNumber((colour < 8 ? (background ? 40U : 30U) : (background ? 92U : 82U)) + colour, out);
      break;
  }
}

void TerminalPainter::setColours(const TermCell& cell, std::string& out) {
  // A blank shows no foreground, so whatever foreground is in force will do.
  const bool need_fg = cell.ch != U' ' && fg_ != cell.fg;
  const bool need_bg = bg_ != cell.bg;
  if (!need_fg && !need_bg) return;
  out += "\x1b[";
  if (need_fg) appendColour(false, cell.fg, out);
  if (need_fg && need_bg) out.push_back(';');
  if (need_bg) appendColour(true, cell.bg, out);
  out.push_back('m');
  if (need_fg) fg_ = cell.fg;
  if (need_bg) bg_ = cell.bg;
}

void TerminalPainter::showCursor(bool visible, std::string& out) {
  if (cursor_shown_ == visible) return;
  out += visible ? "\x1b[?25h" : "\x1b[?25l";
  cursor_shown_ = visible;
}

void TerminalPainter::paint(const TermPicture& picture, const TermCursor& cursor, std::string& out) {
  const int rows = std::min(picture.rows, term_rows_);
  const int cols = std::min(picture.cols, term_cols_);
  const bool whole = whole_ || picture.rows != shown_rows_ || picture.cols != shown_cols_;
  if (whole) {
    // Plain colours, cursor hidden while drawing, the whole screen cleared.
    out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
    fg_.reset();
    bg_.reset();
    cursor_shown_ = false;
    at_row_ = 0;
    at_col_ = 0;
    shown_.assign(picture.cells.size(), TermCell{0, 0, 0});  // matches no real cell
    shown_rows_ = picture.rows;
    shown_cols_ = picture.cols;
    whole_ = false;
  }
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const std::size_t i = static_cast<std::size_t>(row * picture.cols + col);
      const TermCell& cell = picture.cells[i];
      if (shown_[i] == cell) continue;
      // A cleared screen already shows blanks in the default colours, but those are not
      // the picture's black, so every cell is drawn after a clear.
      moveTo(row, col, out);
      setColours(cell, out);
      appendUtf8(cell.ch, out);
      shown_[i] = cell;
      // At the last column the terminal's cursor waits to wrap: its place is not known.
      if (col + 1 >= term_cols_) {
        at_row_.reset();
        at_col_.reset();
      } else {
        at_col_ = col + 1;
      }
    }
  }
  if (cursor.visible && cursor.row < rows && cursor.col < cols) {
    moveTo(cursor.row, cursor.col, out);
    showCursor(true, out);
  } else {
    showCursor(false, out);
  }
}

void TerminalPainter::paintNotice(std::string_view line, std::string& out) {
  out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  const std::size_t width = term_cols_ > 0 ? static_cast<std::size_t>(term_cols_ - 1) : 0;
  out += line.substr(0, std::min(line.size(), width));
  fg_.reset();
  bg_.reset();
  cursor_shown_ = false;
  at_row_.reset();
  at_col_.reset();
  whole_ = true;
}

void TerminalPainter::finish(std::string& out) {
  out += "\x1b[0m\x1b[?25h";
  fg_.reset();
  bg_.reset();
  cursor_shown_ = true;
}

}  // namespace sw

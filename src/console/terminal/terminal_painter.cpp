// SPDX-License-Identifier: MIT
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
  planMove(row, col);
  out += move_;
  at_row_ = row;
  at_col_ = col;
}

void TerminalPainter::planMove(int row, int col) {
  // A full position, or shorter moves from where the cursor is when it is known.
  move_.clear();
  move_ += "\x1b[";
  appendNumber(static_cast<unsigned>(row + 1), move_);
  if (col > 0) {
    move_.push_back(';');
    appendNumber(static_cast<unsigned>(col + 1), move_);
  }
  move_.push_back('H');
  if (!at_row_ || !at_col_) return;
  const int down = row - *at_row_;
  if (down < 0 || down > 3) return;
  const auto across = [&](int from_col, std::string& s) {
    if (col == from_col) return;
    const int n = col > from_col ? col - from_col : from_col - col;
    if (col < from_col && n <= 3) {
      s.append(static_cast<std::size_t>(n), '\b');
      return;
    }
    s += "\x1b[";
    if (n > 1) appendNumber(static_cast<unsigned>(n), s);
    s.push_back(col > from_col ? 'C' : 'D');
  };
  const auto consider = [&]() {
    if (other_.size() < move_.size()) move_.swap(other_);
  };
  // Straight down, then across. A line feed keeps the column only where the terminal does
  // not turn it into a new line; rows below the cursor are on the picture, so none scrolls.
  if (down == 0 || bare_line_feed_) {
    other_.clear();
    other_.append(static_cast<std::size_t>(down), '\n');
    across(*at_col_, other_);
    consider();
  }
  if (down > 1) {
    other_.assign("\x1b[");
    appendNumber(static_cast<unsigned>(down), other_);
    other_.push_back('B');
    across(*at_col_, other_);
    consider();
  }
  // Back to the first column, down, then across.
  if (down > 0) {
    other_.assign("\r");
    other_.append(static_cast<std::size_t>(down), '\n');
    across(0, other_);
    consider();
  }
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
    case ColourDepth::Ansi8:
    case ColourDepth::OwnPalette:
      appendNumber((colour < 8 ? (background ? 40U : 30U) : (background ? 92U : 82U)) + colour, out);
      break;
  }
}

namespace {

bool isFlexible(const TermCell& cell) { return cell.ch == U' ' || (cell.ch == kUpperHalfBlock && cell.fg == cell.bg); }

}  // namespace

std::optional<char32_t> TerminalPainter::formUnder(const TermCell& cell) const {
  if (!fg_ || !bg_) return std::nullopt;
  if (cell.ch == U' ') return *bg_ == cell.bg ? std::optional<char32_t>(U' ') : std::nullopt;
  if (cell.ch == kUpperHalfBlock) {
    // The two halves look the same as the upper half in the foreground or the lower half in
    // the foreground. A cell of one colour is a blank (a full block would do as well, but
    // costs three bytes, and drawing blanks only in their background groups the cells of a
    // wedge with its edge into one stretch).
    if (cell.fg == cell.bg) return *bg_ == cell.bg ? std::optional<char32_t>(U' ') : std::nullopt;
  }
  if (const auto mask = blockMask(cell.ch)) {
    // A block character in the colours swapped is its complement.
    if (*fg_ == cell.fg && *bg_ == cell.bg) return cell.ch;
    if (*fg_ == cell.bg && *bg_ == cell.fg) return blockCharacter(15 - *mask);
    return std::nullopt;
  }
  if (*fg_ == cell.fg && *bg_ == cell.bg) return cell.ch;
  return std::nullopt;
}

void TerminalPainter::takeColoursOf(const TermCell& cell, std::string& out) {
  TermColour fg = cell.fg;
  TermColour bg = cell.bg;
  if (cell.ch == U' ' || (cell.ch == kUpperHalfBlock && cell.fg == cell.bg)) {
    fg = fg_.value_or(cell.bg);  // a blank needs only its background
  } else if (blockMask(cell.ch) && (fg_ == cell.bg || bg_ == cell.fg)) {
    fg = cell.bg;  // the complement in the foreground keeps a colour in force
    bg = cell.fg;
  }
  const bool need_fg = fg_ != fg;
  const bool need_bg = bg_ != bg;
  if (!need_fg && !need_bg) return;
  out += "\x1b[";
  if (need_fg) appendColour(false, fg, out);
  if (need_fg && need_bg) out.push_back(';');
  if (need_bg) appendColour(true, bg, out);
  out.push_back('m');
  fg_ = fg;
  bg_ = bg;
}

void TerminalPainter::showCursor(bool visible, std::string& out) {
  if (cursor_shown_ == visible) return;
  out += visible ? "\x1b[?25h" : "\x1b[?25l";
  cursor_shown_ = visible;
}

void TerminalPainter::fillGap(const TermPicture& picture, int row, int col, std::string& out) {
  // A short gap of cells still to be drawn in a later sweep is cheaper written over with
  // blanks than stepped over (they are drawn right before the frame ends). Unchanged cells
  // are never sent again.
  constexpr int kLongestFill = 6;
  if (at_row_ != row || !at_col_ || *at_col_ >= col || col - *at_col_ > kLongestFill) return;
  const int gap = col - *at_col_;
  for (int c = *at_col_; c < col; ++c) {
    const std::size_t j = static_cast<std::size_t>(row * picture.cols + c);
    if (shown_[j] == picture.cells[j]) return;
  }
  planMove(row, col);
  if (static_cast<std::size_t>(gap) >= move_.size()) return;
  out.append(static_cast<std::size_t>(gap), ' ');
  at_col_ = col;
}

void TerminalPainter::paint(const TermPicture& picture, const TermCursor& cursor, std::string& out) {
  const int rows = std::min(picture.rows, term_rows_);
  const int cols = std::min(picture.cols, term_cols_);
  // A margin taken away is cleared with the rest.
  const bool whole = whole_ || picture.rows != shown_rows_ || picture.cols != shown_cols_ ||
                     (margin_ && !picture.margin);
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
    margin_.reset();
    whole_ = false;
  }
  remaining_.clear();
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const std::size_t i = static_cast<std::size_t>(row * picture.cols + col);
      if (shown_[i] != picture.cells[i]) remaining_.push_back(i);
    }
  }
  // The changed cells are drawn in sweeps, one pair of colours each: a sweep draws, in
  // screen order, every cell that the colours in force can show. Colour sequences are the
  // longest part of the output, and a turning wheel has only a few pairs of neighbouring
  // colours, so this sends far fewer of them than drawing cell after cell.
  bool keep_colours = true;
  while (!remaining_.empty()) {
    if (!keep_colours) {
      // The colours of the first cell that needs two particular colours; blanks and cells of
      // one colour fit in with more pairs, so they wait for one.
      std::size_t pick = remaining_.front();
      for (const std::size_t i : remaining_) {
        if (!isFlexible(picture.cells[i])) {
          pick = i;
          break;
        }
      }
      takeColoursOf(picture.cells[pick], out);
    }
    keep_colours = false;
    std::size_t kept = 0;
    for (const std::size_t i : remaining_) {
      const TermCell& cell = picture.cells[i];
      const auto form = formUnder(cell);
      if (!form) {
        remaining_[kept++] = i;
        continue;
      }
      const int row = static_cast<int>(i) / picture.cols;
      const int col = static_cast<int>(i) % picture.cols;
      fillGap(picture, row, col, out);
      moveTo(row, col, out);
      appendUtf8(*form, out);
      shown_[i] = cell;
      // At the last column the terminal's cursor waits to wrap: its place is not known.
      if (col + 1 >= term_cols_) {
        at_row_.reset();
        at_col_.reset();
      } else {
        at_col_ = col + 1;
      }
    }
    remaining_.resize(kept);
  }
  if (picture.margin && margin_ != picture.margin) paintMargin(picture, out);
  if (cursor.visible && cursor.row < rows && cursor.col < cols) {
    moveTo(cursor.row, cursor.col, out);
    showCursor(true, out);
  } else {
    showCursor(false, out);
  }
}

void TerminalPainter::paintMargin(const TermPicture& picture, std::string& out) {
  const TermCell blank = makeCell(U' ', *picture.margin, *picture.margin);
  takeColoursOf(blank, out);
  const auto blanks = [&](int row, int col) {
    if (col >= term_cols_) return;
    moveTo(row, col, out);
    out.append(static_cast<std::size_t>(term_cols_ - col), ' ');
    at_row_.reset();  // at the last column: the cursor's place is not known
    at_col_.reset();
  };
  for (int row = 0; row < term_rows_; ++row) blanks(row, row < picture.rows ? picture.cols : 0);
  margin_ = picture.margin;
}

void TerminalPainter::paintNotice(std::string_view text, std::string& out) {
  out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  // Whole words to a line where they fit, a word longer than a line cut; each line is
  // placed, so none relies on the terminal's wrapping.
  const std::size_t width = term_cols_ > 1 ? static_cast<std::size_t>(term_cols_ - 1) : 1;
  std::string line;
  int row = 0;
  const auto flush = [&]() {
    if (row < term_rows_ || term_rows_ == 0) {
      if (row > 0) {
        out += "\x1b[";
        appendNumber(static_cast<unsigned>(row + 1), out);
        out += "H";
      }
      out += line;
    }
    ++row;
    line.clear();
  };
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ') ++end;
    std::string_view word = text.substr(at, end - at);
    at = end;
    if (word.empty()) break;
    if (!line.empty() && line.size() + 1 + word.size() > width) flush();
    while (word.size() > width) {
      if (!line.empty()) flush();
      line.assign(word.substr(0, width));
      word.remove_prefix(width);
      flush();
    }
    if (word.empty()) continue;
    if (!line.empty()) line.push_back(' ');
    line.append(word);
  }
  if (!line.empty()) flush();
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

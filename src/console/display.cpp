// SPDX-License-Identifier: MIT
// The screens, modes, colours and palette of the console layer.
#include "console/display.h"

#include <algorithm>

namespace sw {
namespace {

// Keeps the state behind the screen: a text page without pixels and at least one graphics page,
// with the mode and two indices choosing which page is written and which is shown. A change to a
// page's pixels first stamps the affected rows, then raises the change count through touch(), so a
// reader can tell which rows are newer than the count it last saw. Switching modes resets the
// palette and the cursor.
Page makePage(int rows, int cols, int width_px, int height_px, bool with_pixels) {
  Page page;
  page.rows = rows;
  page.cols = cols;
  page.widthPx = width_px;
  page.heightPx = height_px;
  page.cells.assign(static_cast<std::size_t>(rows * cols), Cell{});
  if (with_pixels) {
    page.pixels.assign(static_cast<std::size_t>(width_px * height_px), 0);
    page.rowStamps.assign(static_cast<std::size_t>(height_px), 0);
  }
  return page;
}

}  // namespace

Display::Display(const ScreenShape& shape, Backend& backend) : shape_(shape), backend_(backend) {
  text_ = makePage(kTextModeRows, kTextModeCols, kTextModeCols * kTextModeCellW,
                   kTextModeRows * kTextModeCellH, false);
  // At least one page exists even if the shape gives 0, so the page clamps below have a valid last
  // index.
  for (int i = 0; i < std::max(1, shape_.pages); ++i) {
    pages_.push_back(makePage(shape_.textRows, shape_.textCols, shape_.widthPx, shape_.heightPx, true));
  }
  palette_ = defaultPalette();
  // Comes last, so the back end is handed a display with its pages and palette in place.
  backend_.attach(*this);
}

void Display::stampRows(Page& page, std::int64_t first, std::int64_t end) const {
  const auto rows = static_cast<std::int64_t>(page.rowStamps.size());
  first = std::clamp<std::int64_t>(first, 0, rows);
  // The lower bound is `first`, so a reversed range becomes empty. The text page has no stamps and
  // nothing is filled.
  end = std::clamp<std::int64_t>(end, first, rows);
  // The stamp is the count that the caller's following touch() will reach: at count 7 the rows get
  // 8, later than what a reader at 7 has seen.
  std::fill(page.rowStamps.begin() + static_cast<std::ptrdiff_t>(first),
            page.rowStamps.begin() + static_cast<std::ptrdiff_t>(end), changes_ + 1);
}

Page& Display::written() { return mode_ == Mode::Text ? text_ : pages_[static_cast<std::size_t>(written_)]; }

const Page& Display::shown() const {
  return mode_ == Mode::Text ? text_ : pages_[static_cast<std::size_t>(shown_)];
}

const Page& Display::page(int index) const {
  if (index < 0) return text_;
  return pages_[static_cast<std::size_t>(std::min(index, static_cast<int>(pages_.size()) - 1))];
}

int Display::rows() const { return mode_ == Mode::Text ? kTextModeRows : shape_.textRows; }
int Display::cols() const { return mode_ == Mode::Text ? kTextModeCols : shape_.textCols; }

void Display::textMode() {
  sayPrintedLine();
  mode_ = Mode::Text;
  // Mode and colours must be set before clear(), which picks the page by mode and fills its cells
  // with these colours.
  fg_ = 7;
  bg_ = 0;
  palette_ = defaultPalette();
  palette_set_ = 0;
  written_ = 0;
  shown_ = 0;
  clear();
}

void Display::graphicsMode(int written_page, int shown_page) {
  const int last = static_cast<int>(pages_.size()) - 1;
  const int new_written = std::clamp(written_page, 0, last);
  const int new_shown = std::clamp(shown_page, 0, last);
  sayPrintedLine();
  if (mode_ == Mode::Graphics) {
    // Only the pages change; both keep what is drawn on them.
    written_ = new_written;
    shown_ = new_shown;
    touch();
    return;
  }
  mode_ = Mode::Graphics;
  // Every page is wiped, not just the written one.
  for (Page& p : pages_) {
    std::fill(p.pixels.begin(), p.pixels.end(), std::uint8_t{0});
    stampRows(p, 0, p.heightPx);
    std::fill(p.cells.begin(), p.cells.end(), Cell{});
  }
  palette_ = defaultPalette();
  palette_set_ = 0;
  written_ = new_written;
  shown_ = new_shown;
  // The pen is left alone: its angle and point live for the whole run.
  row_ = 1;
  col_ = 1;
  touch();
}

void Display::clear() {
  sayPrintedLine();
  if (mode_ == Mode::Text && speaking()) speech_->screenCleared();
  Page& p = written();
  std::fill(p.pixels.begin(), p.pixels.end(), std::uint8_t{0});
  stampRows(p, 0, p.heightPx);
  std::fill(p.cells.begin(), p.cells.end(), Cell{0, fg_, bg_, false});
  row_ = 1;
  col_ = 1;
  touch();
}

void Display::locate(int row, int col, std::optional<bool> cursor_visible) {
  sayPrintedLine();
  // The limits are those of the current mode: on a 30-row page, row 40 becomes 30 and row 0
  // becomes 1.
  row_ = std::clamp(row, 1, rows());
  col_ = std::clamp(col, 1, cols());
  if (cursor_visible) cursor_visible_ = *cursor_visible;
  touch();
}

void Display::setColor(int fg, std::optional<int> bg) {
  fg_ = static_cast<std::uint8_t>(fg & 15);
  // The text screen has eight background colours.
  if (bg) bg_ = static_cast<std::uint8_t>(mode_ == Mode::Text ? (*bg & 7) : (*bg & 15));
}

void Display::setPaletteSet(int set) {
  if (set < 1 || set > 5) return;
  palette_ = paletteSet(shape_, set);
  palette_set_ = set;
  backend_.paletteSetApplied(set);
  touch();
}

void Display::resetPalette() {
  palette_ = defaultPalette();
  // 0 means that no numbered set is in force.
  palette_set_ = 0;
  touch();
}

void Display::statusNote(std::string_view note) { backend_.statusNote(note); }

}  // namespace sw

// SPDX-License-Identifier: MIT
// The shown picture kept up to date by the rectangles that changed.
#include "console/picture/shown_picture.h"

#include <algorithm>
#include <cstring>

#include "console/font.h"

namespace sw {
namespace {

// Changed rows closer than this join one band: one rectangle costs the window system more
// than a couple of rows sent again.
constexpr int kJoinGapRows = 2;
// Bands are kept this low so that each follows the outline of a round shape such as the
// wheel: about a fifth less to scale and send than its square.
constexpr int kMostBandRows = 24;
// Beyond this many bands one rectangle around them all is cheaper to send.
constexpr std::size_t kMostBands = 48;

// The test renderIndexed() makes between pixels and cells; the two must agree, or the copies kept
// for comparison would not belong to the picture drawn.
bool showsPixels(const Display& display) {
  return display.mode() == Mode::Graphics && !display.shown().pixels.empty();
}

// Just the three fields renderCells() draws from.
bool sameLook(const Cell& a, const Cell& b) { return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg; }

bool sameCursor(const CursorLook& a, const CursorLook& b) {
  return a.shown == b.shown && a.row == b.row && a.col == b.col;
}

}  // namespace

// An empty range adds nothing, so the span of an attribute absent from a row can be passed as it
// is. Columns are kept in 16 bits, which limits them to 32767.
void RowSpan::include(int first_col, int end_col) {
  if (end_col <= first_col) return;
  if (empty()) {
    first = static_cast<std::int16_t>(first_col);
    end = static_cast<std::int16_t>(end_col);
    return;
  }
  first = static_cast<std::int16_t>(std::min<int>(first, first_col));
  end = static_cast<std::int16_t>(std::max<int>(end, end_col));
}

// True when update() may build on the kept picture. update() does not check this itself and
// indexes buffers sized by renderAll(), so when this is false renderAll() has to come first.
bool ShownPicture::continuesWith(const Display& display) const {
  int width_px = 0;
  int height_px = 0;
  pictureSize(display, width_px, height_px);
  return made_ && showsPixels(display) == pixels_ && width_px == picture_.widthPx &&
         height_px == picture_.heightPx;
}

// Sets the state update() compares against. scanRow() reads picture_.index, so it follows
// renderIndexed(); of attr_spans_ and cells_ only the one the current mode needs is filled.
void ShownPicture::renderAll(const Display& display, const CursorLook& cursor) {
  pictureSize(display, picture_.widthPx, picture_.heightPx);
  const auto width = static_cast<std::size_t>(std::max(0, picture_.widthPx));
  const auto height = static_cast<std::size_t>(std::max(0, picture_.heightPx));
  picture_.index.assign(width * height, 0);
  renderIndexed(display, cursor, picture_.index.data(), picture_.widthPx);
  picture_.colours = shownColours(display);
  pixels_ = showsPixels(display);
  cursor_ = cursor;
  changed_.assign(height, RowSpan{});
  const Page& page = display.shown();
  seen_change_ = display.changeCount();
  seen_page_ = display.shownPage();
  if (pixels_) {
    attr_spans_.assign(height, {});
    for (int y = 0; y < picture_.heightPx; ++y) scanRow(y);
    cells_.clear();
  } else {
    cells_ = page.cells;
    attr_spans_.clear();
  }
  made_ = true;
}

std::vector<PixelRect> ShownPicture::update(const Display& display, const CursorLook& cursor) {
  std::fill(changed_.begin(), changed_.end(), RowSpan{});
  if (pixels_) {
    updatePixels(display);
  } else {
    updateCells(display, cursor);
  }
  // These move on only after the comparison: updateCells() needs the old cursor to erase it, and
  // updatePixels() the old change count and page to tell which rows to compare.
  cursor_ = cursor;
  seen_change_ = display.changeCount();
  seen_page_ = display.shownPage();
  return bands();
}

// A span runs from an attribute's first pixel in the row to its last, whatever lies between: 3 3 7
// 3 gives [0, 4) for 3 and [2, 3) for 7. An end of 0 marks an attribute not met yet, as a real end
// is at least 1.
void ShownPicture::scanRow(int y) {
  std::array<RowSpan, 16>& spans = attr_spans_[static_cast<std::size_t>(y)];
  spans.fill(RowSpan{});
  const std::uint8_t* row = picture_.index.data() + static_cast<std::ptrdiff_t>(y) * picture_.widthPx;
  for (int x = 0; x < picture_.widthPx; ++x) {
    RowSpan& span = spans[row[x] & 15U];
    if (span.end == 0) span.first = static_cast<std::int16_t>(x);
    span.end = static_cast<std::int16_t>(x + 1);
  }
}

void ShownPicture::updatePixels(const Display& display) {
  const Colours colours = shownColours(display);
  unsigned recoloured = 0;  // one bit per attribute whose colour changed
  for (unsigned a = 0; a < 16; ++a) {
    if (colours[a] != picture_.colours[a]) recoloured |= 1U << a;
  }
  picture_.colours = colours;
  const int width = picture_.widthPx;
  const Page& page = display.shown();
  const std::uint8_t* now_pixels = page.pixels.data();
  // Rows written since the last update are compared; on another page, every row.
  const bool same_page = display.shownPage() == seen_page_ && page.rowStamps.size() == changed_.size();
  for (int y = 0; y < picture_.heightPx; ++y) {
    const std::ptrdiff_t row_start = static_cast<std::ptrdiff_t>(y) * width;
    const std::uint8_t* now = now_pixels + row_start;
    std::uint8_t* was = picture_.index.data() + row_start;
    RowSpan& span = changed_[static_cast<std::size_t>(y)];
    // The size test in same_page is also what makes it valid to index rowStamps here.
    const bool written = !same_page || page.rowStamps[static_cast<std::size_t>(y)] > seen_change_;
    if (written && std::memcmp(now, was, static_cast<std::size_t>(width)) != 0) {
      // memcmp found a difference, so both scans stop inside the row without a bounds test.
      // Differences at columns 10 and 20 give [10, 21).
      int first = 0;
      while (now[first] == was[first]) ++first;
      int end = width;
      while (now[end - 1] == was[end - 1]) --end;
      for (int x = first; x < end; ++x) was[x] = static_cast<std::uint8_t>(now[x] & 15U);
      span.include(first, end);
      // The spans must match the row just copied, for this palette change or a later one.
      scanRow(y);
    }
    // A new palette changes no index byte, so the pixels to send again are found by attribute, not
    // by comparison.
    if (recoloured != 0) {
      const std::array<RowSpan, 16>& spans = attr_spans_[static_cast<std::size_t>(y)];
      for (unsigned a = 0; a < 16; ++a) {
        if ((recoloured & (1U << a)) != 0) span.include(spans[a].first, spans[a].end);
      }
    }
  }
}

void ShownPicture::updateCells(const Display& display, const CursorLook& cursor) {
  const Page& page = display.shown();
  // A blink or a move of the cursor redraws the cells it leaves and enters.
  const bool cursor_changed = !sameCursor(cursor, cursor_);
  for (int row = 1; row <= page.rows; ++row) {
    // These two values mean no column is marked. Changes in columns 5 and 9 give one stretch from
    // 5 to 9, and the cells between are drawn again too.
    int first_col = page.cols + 1;
    int last_col = 0;
    const auto mark = [&](int col) {
      if (col < 1 || col > page.cols) return;
      first_col = std::min(first_col, col);
      last_col = std::max(last_col, col);
    };
    for (int col = 1; col <= page.cols; ++col) {
      Cell& was = cells_[static_cast<std::size_t>((row - 1) * page.cols + (col - 1))];
      if (!sameLook(page.cell(row, col), was)) {
        was = page.cell(row, col);
        mark(col);
      }
    }
    if (cursor_changed) {
      // Redrawing the cell left behind paints over the old cursor; renderTextCells() then draws
      // the new one if it stands in the stretch.
      if (cursor_.row == row) mark(cursor_.col);
      if (cursor.row == row) mark(cursor.col);
    }
    if (last_col == 0) continue;
    renderTextCells(display, cursor, row, first_col, last_col, picture_.index.data(), picture_.widthPx);
    for (int y = (row - 1) * kTextModeCellH; y < row * kTextModeCellH && y < picture_.heightPx; ++y) {
      changed_[static_cast<std::size_t>(y)].include((first_col - 1) * kTextModeCellW, last_col * kTextModeCellW);
    }
  }
}

std::vector<PixelRect> ShownPicture::bands() const {
  std::vector<PixelRect> out;
  const int height = static_cast<int>(changed_.size());
  int y = 0;
  while (y < height) {
    if (changed_[static_cast<std::size_t>(y)].empty()) {
      ++y;
      continue;
    }
    RowSpan band = changed_[static_cast<std::size_t>(y)];
    const int top = y;
    int bottom = y + 1;
    // Up to two unchanged rows are bridged: changed rows 10 and 13 share a band, 10 and 14 do not.
    // `bottom` moves only on a changed row, so a trailing gap stays out.
    for (int gap = 0, z = y + 1; z < height && gap <= kJoinGapRows && z - top < kMostBandRows; ++z) {
      const RowSpan& span = changed_[static_cast<std::size_t>(z)];
      if (span.empty()) {
        ++gap;
        continue;
      }
      gap = 0;
      band.include(span.first, span.end);
      bottom = z + 1;
    }
    out.push_back(PixelRect{band.first, top, band.end - band.first, bottom - top});
    y = bottom;
  }
  if (out.size() > kMostBands) {
    PixelRect all = out.front();
    int right = all.x + all.w;
    for (const PixelRect& r : out) {
      all.x = std::min(all.x, r.x);
      right = std::max(right, r.x + r.w);
    }
    all.w = right - all.x;
    // Bands are made from top to bottom, so the first and last give the height; the sides need the
    // loop over them all.
    all.h = out.back().y + out.back().h - all.y;
    out.assign(1, all);
  }
  return out;
}

}  // namespace sw

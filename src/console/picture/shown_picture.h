#pragma once
// SPDX-License-Identifier: MIT
// The picture now in the window, and what it was made from, so the next frame can be told
// apart from it by rectangles: a spin recolours the wheel's wedges and rewrites the hub text,
// and only the pixels that hold those attributes, or that now hold other ones, change.

#include <array>
#include <cstdint>
#include <vector>

#include "console/display.h"
#include "console/picture/picture.h"

namespace sw {

// A rectangle of native pixels: columns [x, x + w), rows [y, y + h).
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// Columns [first, end) of one pixel row; empty while end is 0.
struct RowSpan {
  std::int16_t first = 0;
  std::int16_t end = 0;

  bool empty() const { return end <= first; }
  void include(int first_col, int end_col);
};

class ShownPicture {
 public:
  // Whether update() can follow on from the last frame (same mode and size).
  bool continuesWith(const Display& display) const;
  // Makes the whole picture again.
  void renderAll(const Display& display, const CursorLook& cursor);
  // Brings the picture up to date and returns the rectangles that changed, as few bands of
  // rows as keep unchanged rows out (empty when nothing changed). Needs continuesWith().
  std::vector<PixelRect> update(const Display& display, const CursorLook& cursor);

  // Its pixels as colour numbers, and the colours they are shown in.
  const IndexedPicture& picture() const { return picture_; }

 private:
  void updatePixels(const Display& display);
  void updateCells(const Display& display, const CursorLook& cursor);
  void scanRow(int y);
  std::vector<PixelRect> bands() const;

  IndexedPicture picture_;
  bool made_ = false;
  bool pixels_ = false;  // a graphics page, not the text screen
  // Graphics: per row where each attribute lies in it.
  std::vector<std::array<RowSpan, 16>> attr_spans_;
  // Text: the cells shown and the cursor over them.
  std::vector<Cell> cells_;
  CursorLook cursor_;
  std::vector<RowSpan> changed_;  // per pixel row, the columns changed in this update
  // The change count and graphics page the picture was last brought up to date with: only
  // rows stamped later can differ (another page may differ anywhere).
  std::uint64_t seen_change_ = 0;
  int seen_page_ = -1;
};

}  // namespace sw

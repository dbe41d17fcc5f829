#pragma once
// SPDX-License-Identifier: MIT
// The shown screen as 32-bit pixels, and where it stands in a window: the picture as a
// monitor of its day showed it, at 4:3 whatever its pixel count.

#include <array>
#include <cstdint>
#include <vector>

namespace sw {

class Display;

// The blinking text cursor as the window shows it at this moment.
struct CursorLook {
  bool shown = false;  // visible and in the lit half of its blink
  int row = 1;
  int col = 1;
};

// The shown screen at its native size (640 x 400 text, 640 x 480 or 640 x 350 graphics),
// 0xAARRGGBB per pixel, the text cursor drawn over it.
struct Picture {
  int widthPx = 0;
  int heightPx = 0;
  std::vector<std::uint32_t> argb;
};

// The 16 colours a screen is drawn in, 0xAARRGGBB.
using Colours = std::array<std::uint32_t, 16>;

// The shown screen at its native size as colour numbers, one byte a pixel (0 to 15), and
// the colours they stand for now: a palette change recolours it without drawing it again.
struct IndexedPicture {
  int widthPx = 0;
  int heightPx = 0;
  std::vector<std::uint8_t> index;
  Colours colours{};
};

// The 16 colours the shown screen is drawn in now (the text screen keeps the standard
// colours whatever the palette).
Colours shownColours(const Display& display);

// The native size of what the display shows now.
void pictureSize(const Display& display, int& width_px, int& height_px);

// Draws the shown screen into `out` (`pitch_px` pixels per row, at least the picture size).
void renderPicture(const Display& display, const CursorLook& cursor, std::uint32_t* out,
                   int pitch_px);
Picture renderPicture(const Display& display, const CursorLook& cursor);

// The same as colour numbers.
void renderIndexed(const Display& display, const CursorLook& cursor, std::uint8_t* out, int pitch_px);
IndexedPicture renderIndexed(const Display& display, const CursorLook& cursor);
// Every pixel in its colour.
Picture coloured(const IndexedPicture& picture);

// Draws the cells [first_col, last_col] of one row of the text screen again as colour
// numbers, with the cursor if it stands there (a blink changes two cells, not the screen).
void renderTextCells(const Display& display, const CursorLook& cursor, int row, int first_col, int last_col,
                     std::uint8_t* out, int pitch_px);

// A pixel rectangle of the window.
struct Area {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// The largest 4:3 area that fits a window of this size, centred (black borders around it).
Area letterbox(int window_w_px, int window_h_px);

// The window size the program opens with: the largest whole multiple of 640 x 480 inside
// the usable desktop (at least one).
int openingMultiple(int desktop_w_px, int desktop_h_px);

}  // namespace sw

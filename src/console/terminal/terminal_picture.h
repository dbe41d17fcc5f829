#pragma once
// SPDX-License-Identifier: MIT
// What a terminal shows of the console's screen: one character cell of the terminal per
// text cell of the game. The text screen is real characters; on a graphics screen a cell the
// game printed text into shows that text, and every other cell shows its upper and lower
// half as "▀" in the colours most of each half's pixels hold.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "console/colour.h"

namespace sw {

class Display;
struct Page;

// How a terminal takes colours: 24-bit values, the 256-colour table, the 16 ANSI colours, or
// only the first 8 of them; or the terminal's own palette set to the game's, the picture in
// its 16 colour numbers (attribute i is ANSI colour i).
enum class ColourDepth { Direct, Table256, Ansi16, Ansi8, OwnPalette };

// The depth a terminal offers: `colorterm` is the COLORTERM variable (empty when unset),
// `rgb_capability` the terminfo RGB flag, `colours` the terminfo colour count, `bright`
// whether its colour sequence reaches the bright colours 8 to 15 (many 8-colour entries do,
// with the 90 to 97 sequences).
ColourDepth chooseColourDepth(std::string_view colorterm, bool rgb_capability, int colours, bool bright = true);

// A colour as the terminal is told it: 0xRRGGBB for Direct, else the table index.
using TermColour = std::uint32_t;
TermColour terminalColour(Rgb rgb, ColourDepth depth);
// The nearest entry of the 256-colour table's cube and grey ramp (16 to 255).
int nearestTable256(Rgb rgb);
// The nearest of the 16 ANSI colours (0 to 7 normal, 8 to 15 bright).
int nearestAnsi16(Rgb rgb);
// The nearest of the first `count` ANSI colours.
int nearestAnsi(Rgb rgb, int count);

// The ANSI colours (of the first `count`) for `colours`, distinct ones for distinct colours
// (as far as there are enough), with the least total distance: chosen together, so two
// colours nearest to the same ANSI colour do not merge.
std::vector<int> distinctAnsi(const std::vector<Rgb>& colours, int count);

// The terminal colours of a palette's 16 entries. The colours the palette sets of `shape`
// turn (a spinning wheel's) get distinct colours of their own where the terminal has few;
// without a shape each entry takes its nearest.
std::array<TermColour, 16> terminalColours(const Palette& palette, const ScreenShape* shape, ColourDepth depth);

// One terminal cell. A blank shows its background only, so it is kept with fg == bg. A cell
// of the graphics picture is kUpperHalfBlock with its upper half's colour as fg and its
// lower half's as bg (the same colour for a cell of one colour).
struct TermCell {
  char32_t ch = U' ';
  TermColour fg = 0;
  TermColour bg = 0;
  friend bool operator==(const TermCell&, const TermCell&) = default;
};

inline constexpr char32_t kUpperHalfBlock = U'\u2580';

// The block characters of quarters of a cell: the quarters in the foreground as a mask
// (8 upper left, 4 upper right, 2 lower left, 1 lower right). Mask 0 is a blank, 15 the full
// block; the others are the half blocks and the quadrant characters U+2596 to U+259F.
char32_t blockCharacter(int mask);
// The mask of a block character; nothing for any other character.
std::optional<int> blockMask(char32_t ch);

struct TermPicture {
  int rows = 0;
  int cols = 0;
  std::vector<TermCell> cells;  // rows x cols
  // The colour of the terminal's cells beyond the picture (a text screen's background to
  // the terminal's edges); nothing: the terminal's own.
  std::optional<TermColour> margin;
  const TermCell& at(int row, int col) const { return cells[static_cast<std::size_t>(row * cols + col)]; }
};

// The cell for a character (a blank keeps only its background).
TermCell makeCell(char32_t ch, TermColour fg, TermColour bg);

// The attribute most pixels of the rectangle hold, counted by the colour they show: pixels
// of two attributes that show the same colour count together. A tie goes to the lower
// attribute.
std::uint8_t majorityAttribute(const Page& page, int x0, int y0, int width, int height,
                               const std::array<TermColour, 16>& shown_as);

// True when the cell's pixels are still exactly its printed glyph (nothing drawn over it).
bool glyphIntact(const Page& page, int row, int col);

// The colours the picture shows: the standard ones on the text screen, else the display's.
const Palette& shownPalette(const Display& display);

// How a graphics screen's cells are drawn: the two halves of each cell (half blocks, which
// every terminal font has), or its four quarters in the two colours that fit them best
// (quadrant characters, where the font has them: the wheel's spokes and rim show).
enum class CellShape { Halves, Quarters };

// The shown screen of `display` as terminal cells.
void buildPicture(const Display& display, ColourDepth depth, TermPicture& out, CellShape shape = CellShape::Halves);

// The mean distance (RGB, 0 to 441) per pixel of the graphics screen between the colour of
// each pixel and the colour the picture shows there (a text cell counts as its background,
// the parts of a block character as their colours); `colour_of` gives a terminal colour's
// RGB value.
double pictureError(const Display& display, const TermPicture& picture, const std::function<Rgb(TermColour)>& colour_of);

}  // namespace sw

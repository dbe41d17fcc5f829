// SPDX-License-Identifier: MIT
// Printing on the console: number texts, formats, wrapping, line ends and scrolling.
#include <gtest/gtest.h>

#include <string>

#include "console/display.h"
#include "console/font.h"
#include "support/test_backend.h"

namespace sw {
namespace {

using test::rowText;
using test::TestDisplay;

// The value is rounded to a whole number first and the sign comes from the result, so -0.4 gives "
// 0 " with no minus. A half rounds away from zero here: 2.5 gives 3. A value that is not negative
// gets a blank where the minus would stand.
TEST(NumberText, SignPositionDigitsAndOneBlank) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {5, " 5 "}, {-3, "-3 "}, {0, " 0 "}, {12500, " 12500 "}, {-0.4, " 0 "}, {2.5, " 3 "}, {-32768, "-32768 "},
  };
  for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

// A field beginning with $$ lets the dollar float next to the first digit, and the second $ adds a
// digit position: $$###### is 8 wide, so 9999999 still fits with its dollar. With a single $ the
// dollar stays in the field's first column and the blanks come after it. Text around the field is
// copied, and a format with no field drops the value.
TEST(FormatUsing, MoneyAndHubFormats) {
  const struct {
    const char* format;
    double value;
    const char* text;
  } cases[] = {
      {"$$######", 0, "      $0"},
      {"$$######", 12500, "  $12500"},
      {"$$######", 9999999, "$9999999"},
      {"$$######", 10000000, "%$10000000"},
      {"$$######", 249.6, "    $250"},
      {"  $#####  ", 750, "  $  750  "},
      {"  $#####  ", 5000, "  $ 5000  "},
      {"  $#####  ", 1500, "  $ 1500  "},
      {"  $#####  ", 123456, "  $%123456  "},
      {" $$#####  ", 750, "    $750  "},
      {" $$#####  ", 1500, "   $1500  "},
      {"##", -5, "-5"},
      {"#", -5, "%-5"},
      {"no field", 5, "no field"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatUsing(c.format, c.value), c.text) << c.format << " " << c.value;
}

TEST(Print, ItemThatDoesNotFitStartsOnTheNextRow) {
  TestDisplay t(spinwordEdition().screen);
  Display& d = t.display;
  d.textMode();
  d.locate(1, 75);
  d.print("ABCDEFGH", false);  // 8 characters, 6 cells left: moves whole
  EXPECT_EQ(rowText(d, 1), "");
  EXPECT_EQ(rowText(d, 2), "ABCDEFGH");
  // The eight characters took columns 1 to 8 of row 2, so the cursor waits in column 9.
  EXPECT_EQ(d.cursorCol(), 9);

  // At column 1 a long item simply continues row by row.
  d.locate(5, 1);
  d.print(std::string(100, 'x'), false);
  EXPECT_EQ(rowText(d, 5), std::string(80, 'x'));
  EXPECT_EQ(rowText(d, 6), std::string(20, 'x'));

  // Not at column 1, a long item starts on a fresh row and then wraps.
  d.locate(10, 3);
  d.print(std::string(90, 'y'), false);
  EXPECT_EQ(rowText(d, 10), "");
  EXPECT_EQ(rowText(d, 11), std::string(80, 'y'));
  EXPECT_EQ(rowText(d, 12), std::string(10, 'y'));
}

TEST(Print, FullRowThenLineEndAdvancesOneRow) {
  TestDisplay t(spinwordEdition().screen);
  Display& d = t.display;
  d.textMode();
  // Filling column 80 must leave the move to the next row pending. If the wrap happened at once,
  // the line end would add a second advance and "b" would land on row 3.
  d.print(std::string(80, 'a'), true);
  d.print("b", false);
  EXPECT_EQ(rowText(d, 1), std::string(80, 'a'));
  EXPECT_EQ(rowText(d, 2), "b");
  EXPECT_EQ(d.cursorRow(), 2);
}

TEST(Print, LineEndOnLastRowScrollsButLastCellAloneDoesNot) {
  TestDisplay t(spinwordEdition().screen);
  Display& d = t.display;
  d.textMode();
  d.locate(1, 1);
  d.print("top", false);
  d.locate(25, 1);
  d.print(std::string(80, 'z'), false);  // ends in the very last cell
  EXPECT_EQ(rowText(d, 1), "top");
  EXPECT_EQ(rowText(d, 25), std::string(80, 'z'));
  EXPECT_EQ(d.cursorRow(), 25);

  d.print("", true);  // the line end scrolls once
  EXPECT_EQ(rowText(d, 24), std::string(80, 'z'));
  EXPECT_EQ(rowText(d, 25), "");
  // An empty row text does not show whether blanks were printed there, so the flag of a cell in
  // the new row is checked too.
  EXPECT_FALSE(d.page(-1).cell(25, 1).printed);
  EXPECT_EQ(d.cursorRow(), 25);
  EXPECT_EQ(d.cursorCol(), 1);
}

TEST(Print, ScrollInGraphicsModeMovesThePixelsOfTheTextRows) {
  TestDisplay t(turnwordEdition().screen);
  Display& d = t.display;
  d.graphicsMode(0, 0);
  d.setColor(14);
  d.locate(25, 1);
  d.print("\xDB", false);  // a full block fills its cell
  // This reference is read again after the scroll, so the page object has to stay in place while
  // its contents move.
  const Page& p = d.page(0);
  const int cell_h = turnwordEdition().screen.cellHeightPx;
  // Text rows count from 1, so row 25 starts 24 cell heights down.
  const int last_row_y = 24 * cell_h;
  EXPECT_EQ(p.pixels[static_cast<std::size_t>(last_row_y * p.widthPx)], 14);
  d.print("", true);
  EXPECT_EQ(p.pixels[static_cast<std::size_t>((last_row_y - cell_h) * p.widthPx)], 14);
  EXPECT_EQ(p.pixels[static_cast<std::size_t>(last_row_y * p.widthPx)], 0);
  EXPECT_EQ(p.cell(24, 1).ch, 0xDB);
}

TEST(Print, GraphicsCharacterReplacesItsWholeCell) {
  TestDisplay t(spinwordEdition().screen);
  Display& d = t.display;
  d.graphicsMode();
  // The box covers exactly the 8 by 16 pixels of the cell at row 1, column 1, so a 9 left after
  // printing would show that the glyph was drawn over the old pixels without clearing them.
  d.fillBox(0, 0, 7, 15, 9);
  d.setColor(14, 3);
  d.print("A", false);
  const Page& p = d.page(0);
  const Cell& cell = p.cell(1, 1);
  EXPECT_EQ(cell.ch, 'A');
  EXPECT_EQ(cell.fg, 14);
  EXPECT_EQ(cell.bg, 3);
  EXPECT_TRUE(cell.printed);
  int fg = 0, zero = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      const auto a = p.pixels[static_cast<std::size_t>(y * p.widthPx + x)];
      fg += a == 14;
      zero += a == 0;
    }
  }
  EXPECT_GT(fg, 0);
  EXPECT_EQ(fg + zero, 128);  // nothing of the old box, the background draws as 0
}

// Every character of the code page, in a colour with all four bits: each glyph bit is one
// pixel, in the foreground where set and attribute 0 elsewhere.
TEST(Print, GlyphPixelsFollowTheFontBitForBit) {
  TestDisplay t(spinwordEdition().screen);
  Display& d = t.display;
  d.graphicsMode();
  // The second colour is printed over the first with no clear between, so pixels left from 15
  // would fail the pass with 6.
  for (int fg : {15, 6}) {
    d.setColor(fg);
    for (int code = 0; code < 256; ++code) {
      // Codes go 64 to a row from row 2. Code 200 lands in row 5, column 9, which is pixel (64,
      // 64), matching x0 and y0 below. Control codes such as 10 and 13 must show as glyphs here
      // and not move the cursor.
      d.locate(2 + code / 64, 1 + code % 64);
      d.print(std::string(1, static_cast<char>(code)), false);
    }
    const Page& p = d.page(0);
    for (int code = 0; code < 256; ++code) {
      const std::uint8_t* rows = glyphRows(16, static_cast<std::uint8_t>(code));
      const int x0 = (code % 64) * 8, y0 = (1 + code / 64) * 16;
      for (int r = 0; r < 16; ++r) {
        for (int b = 0; b < 8; ++b) {
          // The highest bit of a font row is the leftmost pixel.
          const int want = (rows[r] & (0x80 >> b)) != 0 ? fg : 0;
          ASSERT_EQ(p.pixels[static_cast<std::size_t>((y0 + r) * p.widthPx + x0 + b)], want)
              << "character " << code << " row " << r << " bit " << b;
        }
      }
    }
  }
}

TEST(Clear, WrittenPageOnlyAndCellsUnprinted) {
  TestDisplay t(turnwordEdition().screen);
  Display& d = t.display;
  d.graphicsMode(0, 0);
  d.print("page0", false);
  // The first argument is the page written to and the second the page shown, so the clear below
  // acts on page 1 while page 0 is on show.
  d.graphicsMode(1, 0);
  d.print("page1", false);
  d.clear();
  EXPECT_EQ(rowText(d, 1), "");
  EXPECT_FALSE(d.page(1).cell(1, 1).printed);
  EXPECT_EQ(d.page(0).cell(1, 1).ch, 'p');  // the other page keeps its text
  EXPECT_EQ(d.cursorRow(), 1);
  EXPECT_EQ(d.cursorCol(), 1);
}

TEST(Modes, EnteringGraphicsClearsAndSwitchingPagesKeeps) {
  TestDisplay t(turnwordEdition().screen);
  Display& d = t.display;
  d.graphicsMode(0, 0);
  d.setPaletteSet(2);
  d.fillBox(0, 0, 10, 10, 5);
  // Already in graphics mode, this call only switches pages, so pixels and palette set stay.
  // Coming from text mode, the same call clears the pixels, as the end of this test checks.
  d.graphicsMode(1, 0);
  EXPECT_EQ(d.page(0).pixels[0], 5);
  EXPECT_EQ(d.paletteSetInForce(), 2);
  EXPECT_EQ(d.writtenPage(), 1);
  EXPECT_EQ(d.shownPage(), 0);

  d.textMode();
  EXPECT_EQ(d.rows(), 25);
  EXPECT_EQ(d.foreground(), 7);
  EXPECT_EQ(d.paletteSetInForce(), 0);
  d.graphicsMode(0, 0);
  EXPECT_EQ(d.page(0).pixels[0], 0);
  EXPECT_EQ(d.palette(), defaultPalette());
  EXPECT_EQ(d.rows(), 25);
  EXPECT_EQ(d.cols(), 80);
}

TEST(Modes, VisibleChangesBumpTheChangeCount) {
  TestDisplay t(spinwordEdition().screen);
  Display& d = t.display;
  d.graphicsMode();
  // The count is taken after entering the mode and again before each step, so one step's bump
  // cannot hide a missing one in the next. Only growth is required, as one call may bump it more
  // than once.
  auto before = d.changeCount();
  // A palette change alters no stored pixel, yet it must count because the picture looks
  // different.
  d.setPaletteSet(1);
  EXPECT_GT(d.changeCount(), before);
  before = d.changeCount();
  d.print("x", false);
  EXPECT_GT(d.changeCount(), before);
  before = d.changeCount();
  d.setPixel(3, 3, 2);
  EXPECT_GT(d.changeCount(), before);
}

}  // namespace
}  // namespace sw

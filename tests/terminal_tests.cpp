// SPDX-License-Identifier: MIT
// The terminal back end's pure parts: the choice of colours, the picture's cells (text, and
// the half-block mosaic of the graphics screens), the output that brings a terminal up to
// date (played into a small model terminal and compared with the picture), its cost for a
// spin and a typed letter, and the keys a terminal sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/display.h"
#include "console/terminal/terminal_keys.h"
#include "console/terminal/terminal_painter.h"
#include "console/terminal/terminal_palette.h"
#include "console/terminal/terminal_picture.h"
#include "console/terminal/terminal_sound_loader.h"
#include "edition/edition.h"
#include "game/wheel.h"
#include "support/terminal_cost.h"
#include "support/test_backend.h"

#include <sys/stat.h>
#include <unistd.h>

// With this defined before the include, curses.h leaves out its function-like macros. One of them
// is clear(), which would otherwise rewrite the d.clear() calls below into a call on the curses
// screen.
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace sw {
namespace {

// ---------------------------------------------------------------------------------------
// A model terminal: the sequences the painter uses, applied to a grid of cells.

struct ModelTerminal {
  // No depth produces this value: table indexes end at 255 and direct colours at 0xFFFFFF. A cell
  // that was never painted, or was painted after a colour reset, therefore fails the comparison
  // with any picture colour.
  static constexpr TermColour kDefault = 0xFFFFFFFFU;
  struct Shown {
    char32_t ch = U' ';
    TermColour fg = kDefault;
    TermColour bg = kDefault;
  };

  // The written flags are not sized here. feed() sizes them on each call, so put() must be reached
  // through feed().
  ModelTerminal(int r, int c, ColourDepth d) : rows(r), cols(c), depth(d), cells(static_cast<std::size_t>(r * c)) {}

  int rows;
  int cols;
  ColourDepth depth;
  std::vector<Shown> cells;
  std::vector<bool> written;
  int row = 0;
  int col = 0;
  bool wrapPending = false;
  TermColour fg = kDefault;
  TermColour bg = kDefault;
  bool cursorVisible = true;
  bool lineFeedIsNewLine = false;
  int bells = 0;
  std::string error;
  // The palette entries set by OSC 4, and how many were set.
  std::array<std::optional<Rgb>, 16> entries{};
  int entriesSet = 0;

  void osc(const std::string& body) {
    if (body.rfind("4;", 0) != 0) {
      error = "unknown operating system command " + body;
      return;
    }
    std::size_t at = 2;
    while (at < body.size()) {
      const std::size_t semi = body.find(';', at);
      const std::size_t end = body.find(';', semi + 1);
      const std::string spec = body.substr(semi + 1, end == std::string::npos ? std::string::npos : end - semi - 1);
      const int entry = std::stoi(body.substr(at, semi - at));
      unsigned r = 0, g = 0, b = 0;
      if (entry < 0 || entry > 15 || std::sscanf(spec.c_str(), "rgb:%2x/%2x/%2x", &r, &g, &b) != 3) {
        error = "bad palette entry " + body;
        return;
      }
      entries[static_cast<std::size_t>(entry)] =
          Rgb{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
      ++entriesSet;
      at = end == std::string::npos ? body.size() : end + 1;
    }
  }

  Shown& at(int r, int c) { return cells[static_cast<std::size_t>(r * cols + c)]; }

  // Prints one character in the current colours and then moves the cursor. With 80 columns, a
  // character at column 79 leaves the cursor at 79 with wrapPending set, and the next one goes to
  // column 0 of the row below. On the bottom row there is no row below, so "scrolled" is recorded
  // and the cells are not shifted.
  void put(char32_t ch) {
    if (wrapPending) {
      wrapPending = false;
      col = 0;
      if (row + 1 < rows) ++row; else error = "scrolled";
    }
    if (row >= rows || col >= cols) {
      error = "wrote outside the screen";
      return;
    }
    at(row, col) = Shown{ch, fg, bg};
    written[static_cast<std::size_t>(row * cols + col)] = true;
    if (col + 1 == cols) wrapPending = true; else ++col;
  }

  // Walks the parameters of one colour sequence from left to right, so several settings may share
  // a sequence. 38 sets the foreground and 48 the background, followed either by 2 and three
  // colour bytes or by 5 and a table index. Either form is an error if it does not suit the depth
  // under test, since a real terminal of that depth could show something else. A form cut short
  // falls through to the unknown parameter error.
  void sgr(const std::vector<int>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
      const int v = p[i];
      if (v == 0) {
        fg = bg = kDefault;
      } else if ((v == 38 || v == 48) && i + 1 < p.size() && p[i + 1] == 2 && i + 4 < p.size()) {
        if (depth != ColourDepth::Direct) error = "24-bit colour sent to a terminal without it";
        // Packed as red, green, blue from the high byte down: 38;2;0;170;0 gives 0x00AA00.
        const TermColour c = (static_cast<TermColour>(p[i + 2]) << 16) | (static_cast<TermColour>(p[i + 3]) << 8) |
                             static_cast<TermColour>(p[i + 4]);
        (v == 38 ? fg : bg) = c;
        // Skips the 2 and the three colour bytes; the loop's own step then passes the 38 or 48.
        // Without this, a colour byte such as 31 would be read as a colour command.
        i += 4;
      } else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
        if (depth != ColourDepth::Table256) error = "a 256-colour index sent";
        (v == 38 ? fg : bg) = static_cast<TermColour>(p[i + 2]);
        i += 2;
      } else if (v >= 30 && v <= 37) {
        fg = static_cast<TermColour>(v - 30);
      } else if (v >= 90 && v <= 97) {
        // The bright colours continue the numbering at 8, so 94 gives 12. This is the 0 to 15
        // numbering of nearestAnsi16, which lets shown and wanted colours be compared as plain
        // numbers.
        fg = static_cast<TermColour>(v - 90 + 8);
      } else if (v >= 40 && v <= 47) {
        bg = static_cast<TermColour>(v - 40);
      } else if (v >= 100 && v <= 107) {
        bg = static_cast<TermColour>(v - 100 + 8);
      } else {
        error = "unknown colour parameter " + std::to_string(v);
      }
    }
  }

  void feed(const std::string& bytes) {
    written.assign(cells.size(), false);
    for (std::size_t i = 0; i < bytes.size();) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == ']') {
        const std::size_t end = bytes.find('\a', i + 2);
        if (end == std::string::npos) {
          error = "operating system command without its end";
          return;
        }
        osc(bytes.substr(i + 2, end - i - 2));
        i = end + 1;
        continue;
      }
      if (b == 0x1b) {
        if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
          error = "escape without [";
          return;
        }
        std::size_t j = i + 2;
        const bool private_mode = j < bytes.size() && bytes[j] == '?';
        if (private_mode) ++j;
        std::vector<int> params;
        int n = -1;
        while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) {
          if (bytes[j] == ';') {
            params.push_back(n < 0 ? 0 : n);
            n = -1;
          } else {
            n = (n < 0 ? 0 : n * 10) + (bytes[j] - '0');
          }
          ++j;
        }
        if (n >= 0 || !params.empty()) params.push_back(n < 0 ? 0 : n);
        const char final_byte = j < bytes.size() ? bytes[j] : '\0';
        const int p0 = params.empty() ? 0 : params[0];
        if (private_mode) {
          if (p0 == 25 && final_byte == 'h') {
            cursorVisible = true;
          } else if (p0 == 25 && final_byte == 'l') {
            cursorVisible = false;
          } else {
            error = "unknown private mode";
          }
        } else if (final_byte == 'H') {
          row = (p0 > 0 ? p0 : 1) - 1;
          col = (params.size() > 1 && params[1] > 0 ? params[1] : 1) - 1;
          wrapPending = false;
        } else if (final_byte == 'C') {
          col = std::min(cols - 1, col + (p0 > 0 ? p0 : 1));
          wrapPending = false;
        } else if (final_byte == 'B') {
          if (row + (p0 > 0 ? p0 : 1) >= rows) error = "moved below the screen";
          row = std::min(rows - 1, row + (p0 > 0 ? p0 : 1));
          wrapPending = false;
        } else if (final_byte == 'D') {
          col = std::max(0, col - (p0 > 0 ? p0 : 1));
          wrapPending = false;
        } else if (final_byte == 'J' && p0 == 2) {
          for (Shown& s : cells) s = Shown{U' ', fg, bg};
        } else if (final_byte == 'm') {
          sgr(params.empty() ? std::vector<int>{0} : params);
        } else {
          error = std::string("unknown sequence ending in ") + final_byte;
        }
        i = j + 1;
        continue;
      }
      if (b == '\r') {
        col = 0;
        wrapPending = false;
        ++i;
        continue;
      }
      if (b == '\n') {
        if (lineFeedIsNewLine) col = 0;
        if (row + 1 < rows) ++row; else error = "scrolled";
        ++i;
        continue;
      }
      if (b == '\b') {
        if (col > 0) --col;
        wrapPending = false;
        ++i;
        continue;
      }
      if (b == '\a') {
        ++bells;
        ++i;
        continue;
      }
      char32_t cp = b;
      int extra = 0;
      if (b >= 0xF0) { cp = b & 0x07U; extra = 3; }
      else if (b >= 0xE0) { cp = b & 0x0FU; extra = 2; }
      else if (b >= 0xC0) { cp = b & 0x1FU; extra = 1; }
      for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < bytes.size(); ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0x3FU);
      }
      i += static_cast<std::size_t>(extra) + 1;
      put(cp);
    }
  }

  // Whether the cell looks as the picture's cell should: a blank by its background, a
  // picture cell's halves whichever way they are drawn.
  bool looksLike(int r, int c, const TermCell& want) {
    const Shown& s = at(r, c);
    if (want.ch == U' ') return s.ch == U' ' && s.bg == want.bg;
    if (const auto mask = blockMask(want.ch)) {
      if (want.fg == want.bg && s.ch == U' ') return s.bg == want.bg;
      const auto shown = blockMask(s.ch);
      if (shown == mask) return s.fg == want.fg && s.bg == want.bg;
      if (shown == 15 - *mask) return s.fg == want.bg && s.bg == want.fg;
      return false;
    }
    return s.ch == want.ch && s.fg == want.fg && s.bg == want.bg;
  }

  // The first cell of the picture (within the screen) that does not look right, as text.
  std::string firstDifference(const TermPicture& picture) {
    // A recorded error goes before the cells, so a faulty sequence fails a test even if the screen
    // happens to come out right.
    if (!error.empty()) return error;
    // The model may be larger than the picture, for instance 40 x 100 around 80 columns; the cells
    // outside the picture are not compared.
    for (int r = 0; r < std::min(rows, picture.rows); ++r) {
      for (int c = 0; c < std::min(cols, picture.cols); ++c) {
        if (!looksLike(r, c, picture.at(r, c))) return "row " + std::to_string(r) + " col " + std::to_string(c);
      }
    }
    return "";
  }
};

// The display counts rows and columns from 1, the painter from 0, so row 5, column 10 becomes 4,
// 9. In graphics mode the cursor counts as hidden whatever the display's own setting says.
TermCursor cursorOf(const Display& d) {
  return TermCursor{d.cursorRow() - 1, d.cursorCol() - 1, d.mode() == Mode::Text && d.cursorVisible()};
}

// ---------------------------------------------------------------------------------------
// Colours.

TEST(TerminalColours, DepthFollowsWhatTheTerminalSays) {
  struct Case {
    const char* colorterm;
    bool rgb;
    int colours;
    ColourDepth want;
  };
  const Case cases[] = {
      {"truecolor", false, 8, ColourDepth::Direct},  {"24bit", false, 256, ColourDepth::Direct},
      {"", true, 256, ColourDepth::Direct},          {"", false, 256, ColourDepth::Table256},
      {"yes", false, 88, ColourDepth::Ansi16},       {"", false, 8, ColourDepth::Ansi16},
      {"", false, -1, ColourDepth::Ansi16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chooseColourDepth(c.colorterm, c.rgb, c.colours), c.want) << c.colorterm << " " << c.rgb << " " << c.colours;
  }
  // An 8-colour entry whose colour sequence does not reach the bright colours.
  EXPECT_EQ(chooseColourDepth("", false, 8, false), ColourDepth::Ansi8);
  EXPECT_EQ(chooseColourDepth("", false, 16, false), ColourDepth::Ansi16);
  EXPECT_EQ(chooseColourDepth("truecolor", false, 8, false), ColourDepth::Direct);
}

// Colours chosen together get distinct ANSI colours even when they are nearest to the same
// one, and the least total distance otherwise.
TEST(TerminalColours, ColoursChosenTogetherStayDistinct) {
  struct Case {
    std::vector<Rgb> colours;
    int count;
    std::vector<int> want;
  };
  const Case cases[] = {
      // Yellow and orange are both nearest to brown (3): in 16 colours the orange keeps it
      // and the yellow goes to the bright yellow; in 8 the yellow keeps it (the two together
      // are nearer so) and the orange goes to red.
      {{{182, 182, 0}, {162, 121, 0}}, 16, {11, 3}},
      {{{182, 182, 0}, {162, 121, 0}}, 8, {3, 1}},
      // Exact ANSI colours keep their own.
      {{{0, 0, 0}, {170, 0, 0}, {255, 255, 85}}, 16, {0, 1, 11}},
      // Three colours all nearest to black in two ANSI colours: the third shares one.
      {{{10, 10, 10}, {20, 20, 20}, {30, 30, 30}}, 2, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    const std::vector<int> got = distinctAnsi(c.colours, c.count);
    ASSERT_EQ(got.size(), c.want.size());
    if (c.colours.size() <= static_cast<std::size_t>(c.count)) {
      EXPECT_EQ(got, c.want);
    } else {
      // More colours than ANSI colours: each is used as evenly as it can be.
      std::vector<int> uses(static_cast<std::size_t>(c.count), 0);
      for (const int a : got) ++uses[static_cast<std::size_t>(a)];
      for (const int n : uses) EXPECT_LE(n, 2);
    }
  }
}

// In 16 and 8 colours the wheel's five colours stay five (its wedges never merge), and a
// colour keeps its terminal colour from one palette set to the next (the wedges turn).
TEST(TerminalColours, WheelKeepsFiveColoursInFewColours) {
  for (const Edition* edition : {&spinwordEdition(), &turnwordEdition()}) {
    for (const ColourDepth depth : {ColourDepth::Ansi16, ColourDepth::Ansi8}) {
      SCOPED_TRACE(edition->name + (depth == ColourDepth::Ansi8 ? " 8" : " 16"));
      std::vector<std::pair<Rgb, TermColour>> seen;
      for (int set = 1; set <= 5; ++set) {
        const Palette palette = paletteSet(edition->screen, set);
        const auto shown = terminalColours(palette, &edition->screen, depth);
        std::vector<TermColour> wedges;
        for (std::size_t i = 0; i < 16; ++i) {
          if (!(palette[i] == paletteSet(edition->screen, set % 5 + 1)[i])) wedges.push_back(shown[i]);
          for (const auto& [rgb, colour] : seen) {
            if (rgb == palette[i] && !(palette[i] == paletteSet(edition->screen, set % 5 + 1)[i])) {
              EXPECT_EQ(colour, shown[i]);
            }
          }
          seen.emplace_back(palette[i], shown[i]);
        }
        ASSERT_EQ(wedges.size(), 5U) << "set " << set;
        std::sort(wedges.begin(), wedges.end());
        EXPECT_EQ(std::unique(wedges.begin(), wedges.end()), wedges.end()) << "set " << set;
        for (const TermColour c : shown) EXPECT_LT(c, depth == ColourDepth::Ansi8 ? 8U : 16U);
      }
    }
  }
}

TEST(TerminalColours, NearestTableEntries) {
  struct Case {
    Rgb rgb;
    int table256;
    int ansi16;
  };
  // The 256-colour answers start at 16, past the 16 basic entries. {95,135,175} lies on the colour
  // cube at steps 1, 2, 3, giving 16 + 36 + 12 + 3 = 67. {40,40,40} is nearest to the grey 38,
  // entry 235. Black is 16 and not 0 for the same reason.
  const Case cases[] = {
      {{0, 0, 0}, 16, 0},         {{255, 255, 255}, 231, 15}, {{255, 0, 0}, 196, 1},
      {{128, 128, 128}, 244, 7},  {{0, 0, 170}, 19, 4},       {{170, 85, 0}, 130, 3},
      {{85, 255, 255}, 87, 14},   {{40, 40, 40}, 235, 0},     {{95, 135, 175}, 67, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nearestTable256(c.rgb), c.table256) << int(c.rgb.r) << "," << int(c.rgb.g) << "," << int(c.rgb.b);
    EXPECT_EQ(nearestAnsi16(c.rgb), c.ansi16) << int(c.rgb.r) << "," << int(c.rgb.g) << "," << int(c.rgb.b);
  }
  // The display's standard 16 colours are the ANSI colours, red and blue swapped in order.
  const int ansi_of_attribute[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int a = 0; a < 16; ++a) {
    EXPECT_EQ(nearestAnsi16(defaultPalette()[static_cast<std::size_t>(a)]), ansi_of_attribute[a]) << a;
  }
}

// ---------------------------------------------------------------------------------------
// The picture.

Page smallPage(int width, int height, int rows, int cols) {
  // A bare page for tests that set the pixels themselves: one attribute per pixel, row after row,
  // all starting at 0.
  Page p;
  p.rows = rows;
  p.cols = cols;
  p.widthPx = width;
  p.heightPx = height;
  p.cells.resize(static_cast<std::size_t>(rows * cols));
  p.pixels.assign(static_cast<std::size_t>(width * height), 0);
  return p;
}

TEST(TerminalPicture, MajorityCountsPixelsByTheColourTheyShow) {
  Page p = smallPage(8, 8, 1, 1);
  std::array<TermColour, 16> shown_as{};
  // At first each attribute shows a colour of its own, so counting by colour and counting by
  // attribute give the same answer.
  for (std::size_t i = 0; i < 16; ++i) shown_as[i] = static_cast<TermColour>(i);
  // 30 pixels of 3, 20 of 4, 14 of 5.
  for (int i = 0; i < 64; ++i) p.pixels[static_cast<std::size_t>(i)] = i < 30 ? 3 : (i < 50 ? 4 : 5);
  EXPECT_EQ(majorityAttribute(p, 0, 0, 8, 8, shown_as), 3);
  // 4 and 5 showing the same colour hold 34 pixels together.
  shown_as[5] = shown_as[4];
  // The winning colour belongs to two attributes, and the answer must be one of them: 4, which is
  // the lower and also has more pixels (20 against 14).
  EXPECT_EQ(majorityAttribute(p, 0, 0, 8, 8, shown_as), 4);
  // A tie goes to the lower attribute.
  for (int i = 0; i < 64; ++i) p.pixels[static_cast<std::size_t>(i)] = i < 32 ? 9 : 2;
  EXPECT_EQ(majorityAttribute(p, 0, 0, 8, 8, shown_as), 2);
  // Only the rectangle counts.
  EXPECT_EQ(majorityAttribute(p, 0, 0, 8, 4, shown_as), 9);
}

TEST(TerminalPicture, GraphicsCellsShowPrintedTextOrTheirTwoHalves) {
  test::TestBackend backend;
  Display d(spinwordEdition().screen, backend);
  d.graphicsMode();
  d.clear();
  d.setPaletteSet(1);
  const Palette& pal = d.palette();
  const auto colour = [&](int attr) { return terminalColour(pal[static_cast<std::size_t>(attr)], ColourDepth::Direct); };
  d.fillBox(0, 0, 7, 7, 10);    // row 1, col 1: upper half 10, lower half 0
  d.fillBox(8, 0, 15, 15, 12);  // col 2: all 12
  d.setColor(14);
  d.locate(2, 1);
  d.print("A\xCD", false);        // text, then a box-drawing character
  d.locate(3, 1);
  d.print("B", false);
  // Six of the cell's eight pixel columns are filled, which is 48 of the 64 pixels in each half.
  // Attribute 13 therefore wins both halves, whatever remains of the letter.
  d.fillBox(0, 2 * 16, 5, 2 * 16 + 15, 13);  // drawn over most of the B: a picture again
  TermPicture pic;
  buildPicture(d, ColourDepth::Direct, pic);
  // The 640 x 480 screen in cells of 8 x 16 pixels gives 80 columns and 30 rows.
  ASSERT_EQ(pic.rows, 30);
  ASSERT_EQ(pic.cols, 80);
  EXPECT_EQ(pic.at(0, 0), (TermCell{kUpperHalfBlock, colour(10), colour(0)}));
  EXPECT_EQ(pic.at(0, 1), (TermCell{kUpperHalfBlock, colour(12), colour(12)}));
  EXPECT_EQ(pic.at(1, 0), (TermCell{U'A', colour(14), colour(0)}));
  EXPECT_EQ(pic.at(1, 1), (TermCell{U'\u2550', colour(14), colour(0)}));
  EXPECT_EQ(pic.at(2, 0), (TermCell{kUpperHalfBlock, colour(13), colour(13)}));
  // A palette set changes the colours of the wheel attributes only.
  d.fillBox(16, 0, 23, 15, 4);
  buildPicture(d, ColourDepth::Direct, pic);
  const TermCell before = pic.at(0, 2);
  d.setPaletteSet(2);
  buildPicture(d, ColourDepth::Direct, pic);
  // Attribute 4 is one of those a palette set recolours. The letter checked next uses 14 and 0,
  // which must stay as they are.
  EXPECT_NE(pic.at(0, 2), before);
  EXPECT_EQ(pic.at(1, 0), (TermCell{U'A', colour(14), colour(0)}));
}

TEST(TerminalPicture, HalvesAreTheUpperAndLowerHalfOfEachBuildsCell) {
  // 8 x 16 cells in SPINWORD, 8 x 14 in TURNWORD: the halves are 8 and 7 pixel rows.
  for (const Edition* edition : {&spinwordEdition(), &turnwordEdition()}) {
    SCOPED_TRACE(edition->name);
    test::TestBackend backend;
    Display d(edition->screen, backend);
    d.graphicsMode();
    d.clear();
    const int half = edition->screen.cellHeightPx / 2;
    const int row_y = 5 * edition->screen.cellHeightPx;  // text row 6
    d.fillBox(0, row_y, 7, row_y + half - 1, 10);            // exactly the upper half
    // Starting one row early puts a single row of 12 into the upper half, against seven rows of 0
    // in SPINWORD and six in TURNWORD. The majority keeps the upper half at 0.
    d.fillBox(8, row_y + half - 1, 15, row_y + 2 * half - 1, 12);  // the lower half and one row more
    TermPicture pic;
    buildPicture(d, ColourDepth::Ansi16, pic);
    const auto ansi = [&](int attr) { return static_cast<TermColour>(nearestAnsi16(d.palette()[static_cast<std::size_t>(attr)])); };
    EXPECT_EQ(pic.at(5, 0), (TermCell{kUpperHalfBlock, ansi(10), ansi(0)}));
    EXPECT_EQ(pic.at(5, 1), (TermCell{kUpperHalfBlock, ansi(0), ansi(12)}));
    // The cells directly above and below the boxes must stay empty; a picture that is off by a
    // pixel row or takes the wrong cell height can colour them.
    EXPECT_EQ(pic.at(4, 0), (TermCell{kUpperHalfBlock, ansi(0), ansi(0)}));
    EXPECT_EQ(pic.at(6, 1), (TermCell{kUpperHalfBlock, ansi(0), ansi(0)}));
  }
}

// In quarters each cell shows its four quarters in the two colours that fit them best, the
// upper left one's in the foreground; a cell of one colour, or of two halves, is as in halves.
TEST(TerminalPicture, QuartersShowEachQuarterInTheBestOfTwoColours) {
  test::TestBackend backend;
  Display d(spinwordEdition().screen, backend);
  d.graphicsMode();
  d.clear();
  d.setPaletteSet(1);
  const Palette& pal = d.palette();
  const auto colour = [&](int attr) { return terminalColour(pal[static_cast<std::size_t>(attr)], ColourDepth::Direct); };
  struct Case {
    int col;
    int attrs[4];  // upper left, upper right, lower left, lower right
    TermCell want;
  };
  // Attributes 5 (red 162,0,0) and 11 (red 243,0,0) are near; 4 is blue, 10 green.
  const Case cases[] = {
      {0, {4, 10, 10, 4}, {U'\u259A', colour(4), colour(10)}},   // a diagonal
      {1, {10, 10, 10, 4}, {U'\u259B', colour(10), colour(4)}},  // three quarters
      {2, {0, 4, 0, 0}, {U'\u2599', colour(0), colour(4)}},      // one quarter, not the upper left
      {3, {10, 10, 4, 4}, {kUpperHalfBlock, colour(10), colour(4)}},
      {4, {4, 4, 4, 4}, {kUpperHalfBlock, colour(4), colour(4)}},
      // Three colours: the two reds take one, the blue the other.
      {5, {5, 11, 4, 4}, {kUpperHalfBlock, colour(5), colour(4)}},
      {6, {4, 5, 11, 4}, {U'\u259A', colour(4), colour(5)}},
  };
  const int w = spinwordEdition().screen.cellWidthPx;
  const int h = spinwordEdition().screen.cellHeightPx;
  for (const Case& c : cases) {
    const int x = c.col * w;
    d.fillBox(x, 0, x + w / 2 - 1, h / 2 - 1, c.attrs[0]);
    d.fillBox(x + w / 2, 0, x + w - 1, h / 2 - 1, c.attrs[1]);
    d.fillBox(x, h / 2, x + w / 2 - 1, h - 1, c.attrs[2]);
    d.fillBox(x + w / 2, h / 2, x + w - 1, h - 1, c.attrs[3]);
  }
  TermPicture pic;
  buildPicture(d, ColourDepth::Direct, pic, CellShape::Quarters);
  for (const Case& c : cases) EXPECT_EQ(pic.at(0, c.col), c.want) << "col " << c.col;
}

// Quarters show the wheel closer to its pixels than halves: the mean colour distance per
// pixel of the board, against the screen's own pixels (what the driver's picture shows).
TEST(TerminalPicture, QuartersShowTheWheelCloserThanHalves) {
  for (const Edition* edition : {&spinwordEdition(), &turnwordEdition()}) {
    SCOPED_TRACE(edition->name);
    test::TestBackend backend;
    Display d(edition->screen, backend);
    Wheel wheel(d, *edition);
    d.graphicsMode();
    d.clear();
    d.setPaletteSet(1);
    wheel.draw();
    const auto rgb = [](TermColour c) { return Rgb{static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)}; };
    const auto entry = [&](TermColour c) { return d.palette()[c & 15U]; };
    TermPicture halves;
    TermPicture quarters;
    buildPicture(d, ColourDepth::Direct, halves, CellShape::Halves);
    buildPicture(d, ColourDepth::Direct, quarters, CellShape::Quarters);
    const double before = pictureError(d, halves, rgb);
    const double after = pictureError(d, quarters, rgb);
    EXPECT_GT(before, 0.0);
    EXPECT_LT(after, before) << "halves " << before << ", quarters " << after;
    // On the terminal's palette (quarters chosen by pixel counts alone).
    buildPicture(d, ColourDepth::OwnPalette, halves, CellShape::Halves);
    buildPicture(d, ColourDepth::OwnPalette, quarters, CellShape::Quarters);
    const double palette_before = pictureError(d, halves, entry);
    const double palette_after = pictureError(d, quarters, entry);
    EXPECT_LT(palette_after, palette_before) << "halves " << palette_before << ", quarters " << palette_after;
    if (std::getenv("SW_FIGURES") != nullptr) {
      std::printf("figure: %s mean colour distance a pixel: 24-bit halves %.2f quarters %.2f; palette halves %.2f quarters %.2f\n",
                  edition->name.c_str(), before, after, palette_before, palette_after);
    }
  }
}

TEST(TerminalPicture, TextScreenIsCharactersInTheStandardColours) {
  test::TestBackend backend;
  Display d(turnwordEdition().screen, backend);
  d.textMode();
  d.setColor(7, 1);
  d.clear();
  d.locate(1, 1);
  d.print("\xC9\xCD\xBB Hi \x01", false);
  TermPicture pic;
  buildPicture(d, ColourDepth::Ansi16, pic);
  ASSERT_EQ(pic.rows, 25);
  const std::u32string want = U"╔═╗ Hi ☺";
  for (std::size_t i = 0; i < want.size(); ++i) {
    const TermCell& c = pic.at(0, static_cast<int>(i));
    EXPECT_EQ(c.ch, want[i]) << i;
    EXPECT_EQ(c.bg, 4U) << i;  // blue
    // A blank shows no foreground, so its value is not checked against the text colour. The last
    // cell, checked below, has the background as its foreground.
    if (want[i] != U' ') {
      EXPECT_EQ(c.fg, 7U) << i;
    }
  }
  EXPECT_EQ(pic.at(24, 79), (TermCell{U' ', 4, 4}));
}

// ---------------------------------------------------------------------------------------
// The output.

// Screens a game goes through, each painted and played into a model terminal.
class TerminalOutput : public testing::TestWithParam<ColourDepth> {};

TEST_P(TerminalOutput, ModelTerminalShowsEveryPictureAndUnchangedScreensCostNothing) {
  const ColourDepth depth = GetParam();
  for (const CellShape shape : {CellShape::Halves, CellShape::Quarters}) {
  for (const Edition* edition : {&spinwordEdition(), &turnwordEdition()}) {
    for (const auto& size : {std::pair{30, 80}, std::pair{40, 100}}) {
      SCOPED_TRACE(edition->name + " " + std::to_string(size.second) + "x" + std::to_string(size.first) +
                   (shape == CellShape::Quarters ? " quarters" : " halves"));
      test::TestBackend backend;
      Display d(edition->screen, backend);
      Wheel wheel(d, *edition);
      TerminalPainter painter(depth);
      painter.setTerminalSize(size.first, size.second);
      // One terminal takes a line feed as a new line, the other as a move down.
      const bool bare_line_feed = size.first == 30;
      painter.setBareLineFeed(bare_line_feed);
      ModelTerminal term(size.first, size.second, depth);
      term.lineFeedIsNewLine = !bare_line_feed;
      TermPicture pic;
      std::string out;
      const auto step = [&](const char* what) {
        buildPicture(d, depth, pic, shape);
        out.clear();
        painter.paint(pic, cursorOf(d), out);
        term.feed(out);
        EXPECT_EQ(term.firstDifference(pic), "") << what;
        const TermCursor c = cursorOf(d);
        EXPECT_EQ(term.cursorVisible, c.visible) << what;
        if (c.visible) {
          EXPECT_EQ(term.row, c.row) << what;
          EXPECT_EQ(term.col, c.col) << what;
        }
        // Painting the same screen again sends nothing.
        out.clear();
        painter.paint(pic, cursorOf(d), out);
        EXPECT_EQ(out, "") << what;
      };
      d.textMode();
      d.setColor(7, 1);
      d.clear();
      d.locate(5, 10, true);
      d.print("Do you want instructions (Y/N) ", false);
      step("a question");
      d.print("Y", false);
      step("a typed letter");
      d.locate(25, 70);
      d.print("\xB0\xB1\xB2\xDB corner!", false);  // the last cell of the screen
      step("the last cell");
      if (edition->screen.pages == 2) {
        d.graphicsMode(1, 1);
        d.setColor(2, 0);
      } else {
        d.graphicsMode();
      }
      d.clear();
      d.setPaletteSet(1);
      wheel.draw();
      d.setColor(14, 0);
      d.locate(edition->hubAt.row, edition->hubAt.col);
      d.print(wheel.hubText(750), false);
      step("the wheel");
      for (int set = 2; set <= 6; ++set) {
        d.setPaletteSet((set - 1) % 5 + 1);
        d.locate(edition->hubAt.row, edition->hubAt.col);
        d.print(wheel.hubText(static_cast<std::int16_t>(100 * set)), false);
        step("a step of a spin");
      }
      d.textMode();
      step("back to the text screen");
    }
  }
  }
}

TEST_P(TerminalOutput, PaletteChangeSendsOnlyTheCellsWhoseColourChanged) {
  const ColourDepth depth = GetParam();
  test::TestBackend backend;
  Display d(spinwordEdition().screen, backend);
  Wheel wheel(d, spinwordEdition());
  d.graphicsMode();
  d.clear();
  d.setPaletteSet(1);
  wheel.draw();
  TerminalPainter painter(depth);
  painter.setTerminalSize(30, 80);
  ModelTerminal term(30, 80, depth);
  TermPicture before;
  TermPicture after;
  std::string out;
  buildPicture(d, depth, before);
  // The first paint sends the whole wheel. feed() clears the written flags at the start of each
  // call, so the flags checked below come from the second output alone.
  painter.paint(before, cursorOf(d), out);
  term.feed(out);
  d.setPaletteSet(2);
  buildPicture(d, depth, after);
  out.clear();
  painter.paint(after, cursorOf(d), out);
  term.feed(out);
  EXPECT_EQ(term.firstDifference(after), "");
  int changed = 0;
  for (int r = 0; r < 30; ++r) {
    for (int c = 0; c < 80; ++c) {
      const bool differs = !(before.at(r, c) == after.at(r, c));
      changed += differs ? 1 : 0;
      if (!differs) {
        // Rewriting an unchanged cell fails here even when the screen looks right. A painter that
        // prints across a short gap, because that takes fewer bytes than a cursor move, would
        // break this rule.
        EXPECT_FALSE(term.written[static_cast<std::size_t>(r * 80 + c)]) << "row " << r << " col " << c;
      }
    }
  }
  // Guards against an empty success: if the palette set changed nothing, the loop above would have
  // nothing to prove.
  EXPECT_GT(changed, 200);  // the wedges turned
}

TEST_P(TerminalOutput, TooSmallTerminalGetsTheNoticeAndThenTheWholePicture) {
  const ColourDepth depth = GetParam();
  test::TestBackend backend;
  Display d(spinwordEdition().screen, backend);
  d.textMode();
  d.setColor(7, 1);
  d.clear();
  d.print("Hello", false);
  TerminalPainter painter(depth);
  painter.setTerminalSize(20, 60);
  ModelTerminal small(20, 60, depth);
  std::string out;
  painter.paintNotice("Please make the terminal at least 80 x 30 (it is 60 x 20), this line is long enough", out);
  small.feed(out);
  EXPECT_EQ(small.error, "");
  EXPECT_FALSE(small.cursorVisible);
  EXPECT_EQ(small.at(0, 0).ch, U'P');
  EXPECT_EQ(small.at(0, 59).ch, U' ');  // cut short of the last column: nothing wraps
  EXPECT_EQ(small.at(1, 0).ch, U't');  // the words that did not fit, on the next line
  painter.setTerminalSize(30, 80);
  ModelTerminal big(30, 80, depth);
  TermPicture pic;
  buildPicture(d, depth, pic);
  out.clear();
  painter.paint(pic, cursorOf(d), out);
  big.feed(out);
  EXPECT_EQ(big.firstDifference(pic), "");
}

// A text screen's background reaches every cell of a larger terminal, follows the screen's
// background when that changes, and gives way to the terminal's own around a graphics screen.
TEST_P(TerminalOutput, TextScreenBackgroundFillsTheWholeTerminal) {
  const ColourDepth depth = GetParam();
  test::TestBackend backend;
  Display d(spinwordEdition().screen, backend);
  TerminalPainter painter(depth);
  painter.setTerminalSize(32, 90);
  ModelTerminal term(32, 90, depth);
  TermPicture pic;
  std::string out;
  const auto show = [&]() {
    buildPicture(d, depth, pic);
    out.clear();
    painter.paint(pic, cursorOf(d), out);
    term.feed(out);
    ASSERT_EQ(term.firstDifference(pic), "");
  };
  const auto marginIs = [&](TermColour colour, const char* what) {
    for (int r = 0; r < 32; ++r) {
      for (int c = r < pic.rows ? pic.cols : 0; c < 90; ++c) {
        const ModelTerminal::Shown& cell = term.at(r, c);
        ASSERT_TRUE(cell.ch == U' ' && cell.bg == colour) << what << ": row " << r << " col " << c;
      }
    }
  };
  for (const std::uint8_t background : {std::uint8_t{1}, std::uint8_t{4}}) {
    d.textMode();
    d.setColor(7, background);
    d.clear();
    d.print("Do you want instructions (Y/N) ", false);
    show();
    marginIs(terminalColour(defaultPalette()[background], depth), "text screen");
    out.clear();
    painter.paint(pic, cursorOf(d), out);
    EXPECT_EQ(out, "") << "an unchanged screen costs nothing, margin and all";
  }
  d.graphicsMode();
  d.clear();
  show();
  marginIs(ModelTerminal::kDefault, "graphics screen");
}

// The too-small notice wraps at word boundaries to the width the terminal has, a word longer
// than a line cut; every character shows, none in the last column (nothing wraps by itself).
TEST(TerminalNotice, WrapsToTheWidthItHas) {
  const std::string text = "Please make the terminal at least 80 x 30 (it is 20 x 12); the game goes on then.";
  std::string letters;
  for (const char ch : text) {
    if (ch != ' ') letters.push_back(ch);
  }
  for (const int cols : {70, 40, 20, 9, 4}) {
    SCOPED_TRACE(cols);
    TerminalPainter painter(ColourDepth::Ansi16);
    painter.setTerminalSize(30, cols);
    ModelTerminal term(30, cols, ColourDepth::Ansi16);
    std::string out;
    painter.paintNotice(text, out);
    term.feed(out);
    ASSERT_EQ(term.error, "");
    std::string shown;
    std::vector<std::string> words;
    for (int r = 0; r < 30; ++r) {
      EXPECT_EQ(term.at(r, cols - 1).ch, U' ') << "row " << r;
      std::string word;
      for (int c = 0; c <= cols; ++c) {
        const char32_t ch = c < cols ? term.at(r, c).ch : U' ';
        if (ch != U' ') {
          shown.push_back(static_cast<char>(ch));
          word.push_back(static_cast<char>(ch));
        } else if (!word.empty()) {
          words.push_back(word);
          word.clear();
        }
      }
    }
    EXPECT_EQ(shown, letters);
    if (cols >= 20) {
      // Where every word fits in a line, none is cut.
      for (const std::string& word : words) {
        EXPECT_NE((" " + text + " ").find(" " + word + " "), std::string::npos) << word;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, TerminalOutput,
                         testing::Values(ColourDepth::Direct, ColourDepth::Table256, ColourDepth::Ansi16),
                         [](const testing::TestParamInfo<ColourDepth>& param) {
                           switch (param.param) {
                             case ColourDepth::Direct: return std::string("Direct");
                             case ColourDepth::Table256: return std::string("Table256");
                             case ColourDepth::Ansi16: return std::string("Ansi16");
                             case ColourDepth::Ansi8: return std::string("Ansi8");
                             case ColourDepth::OwnPalette: return std::string("OwnPalette");
                           }
                           return std::string("?");
                         });

// What the line carries: a whole spin of the wheel at most 64 KB with every step presented
// (4 KB where the terminal's own palette turns it),
// a typed letter at most 64 bytes.
TEST(TerminalCost, SpinsAndLettersStayWithinTheirBudgets) {
  for (const CellShape shape : {CellShape::Halves, CellShape::Quarters}) {
  for (const Edition* edition : {&spinwordEdition(), &turnwordEdition()}) {
    for (const ColourDepth depth : {ColourDepth::Direct, ColourDepth::Table256, ColourDepth::Ansi16, ColourDepth::Ansi8,
                                    ColourDepth::OwnPalette}) {
      // Quarters are the default only on the terminal's own palette (elsewhere they cost up to
      // a ninth more than the line's budget, and are drawn only when asked for).
      if (shape == CellShape::Quarters && depth != ColourDepth::OwnPalette) continue;
      SCOPED_TRACE(edition->name + " depth " + std::to_string(static_cast<int>(depth)) +
                   (shape == CellShape::Quarters ? " quarters" : " halves"));
      // With the terminal's own palette a spin is palette changes and the hub's text.
      const std::uint64_t budget = depth == ColourDepth::OwnPalette ? 4U * 1024U : 64U * 1024U;
      test::PaintingBackend backend(depth, edition->screen.textRows);
      backend.cellShape = shape;
      Display d(edition->screen, backend);
      Wheel wheel(d, *edition);
      if (edition->screen.pages == 2) {
        d.graphicsMode(1, 1);
        d.setColor(2, 0);
      } else {
        d.graphicsMode();
      }
      d.clear();
      d.setPaletteSet(1);
      wheel.draw();
      d.setColor(14, 0);
      backend.present();
      // A seed whose first draw gives the longest spin: 30 steps and 31 palette sets.
      double seed = 0;
      for (;; seed += 1) {
        d.seedRandom(seed);
        if (Wheel::stepsFor(d.random()) == 30) break;
      }
      // ... from each place the wheel can stand.
      for (std::int16_t position = 0; position < 12; ++position) {
        wheel.setPosition(position);
        d.seedRandom(seed);
        const std::uint64_t before = backend.bytes;
        const int frames = backend.frames;
        wheel.spin(3, true);
        EXPECT_EQ(backend.frames - frames, 31);
        EXPECT_LE(backend.bytes - before, budget) << "from position " << position;
      }
      d.locate(edition->screen.textRows - 3, 30);
      backend.present();
      d.print("T", false);
      EXPECT_LE(backend.present(), 64U);
      EXPECT_GT(backend.lastOutput().size(), 0U);
    }
  }
  }
}

// ---------------------------------------------------------------------------------------
// The terminal's own palette.

TEST(TerminalPaletteReplies, RepliesAreReadAndKeysKept) {
  struct Case {
    std::vector<std::string> pieces;  // as the bytes arrive
    std::vector<std::pair<int, Rgb>> entries;
    std::string attributes;
    std::string others;
    bool done;
  };
  const Case cases[] = {
      // xterm: four hex digits a component, ended by BEL.
      {{"\x1b]4;3;rgb:cdcd/cdcd/0000\a\x1b]4;12;rgb:5c5c/5c5c/ffff\a\x1b[?64;1;2;6;9c"},
       {{3, {205, 205, 0}}, {12, {92, 92, 255}}}, "?64;1;2;6;9", "", true},
      // Two digits, ended by ESC backslash, split anywhere; a key typed in between.
      {{"\x1b]4;0;rgb:00/", "80/ff\x1b", "\\y\x1b[", "?6", "2c"}, {{0, {0, 128, 255}}}, "?62", "y", true},
      // The Linux console: no palette, its own attributes.
      {{"n\x1b[?6c"}, {}, "?6", "n", true},
      // Not yet done; an arrow key's sequence is a key's.
      {{"\x1b[A\x1b]4;1;rgb:ff/00/00\a"}, {{1, {255, 0, 0}}}, "", "\x1b[A", false},
      // Entries beyond 15 and malformed colours are no answer.
      {{"\x1b]4;200;rgb:ff/00/00\a\x1b]4;2;#ff0000\a\x1b[?1;2c"}, {}, "?1;2", "", true},
  };
  for (const Case& c : cases) {
    PaletteReplies replies;
    for (const std::string& piece : c.pieces) replies.feed(piece);
    SCOPED_TRACE(c.pieces.front());
    EXPECT_EQ(replies.done(), c.done);
    EXPECT_EQ(replies.attributes(), c.attributes);
    EXPECT_EQ(replies.others(), c.others);
    EXPECT_EQ(replies.answered(), !c.entries.empty());
    for (int i = 0; i < 16; ++i) {
      std::optional<Rgb> want;
      for (const auto& [entry, rgb] : c.entries) {
        if (entry == i) want = rgb;
      }
      EXPECT_EQ(replies.entries()[static_cast<std::size_t>(i)], want) << "entry " << i;
    }
  }
}

// A spin on the terminal's palette: only palette entries and the hub's text are sent, the
// terminal shows every cell in the colour the 24-bit picture has, and the end gives every
// entry back (those the terminal reported as they were, the others to its default).
TEST(TerminalPaletteOutput, SpinIsPaletteChangesAndTheEndGivesEveryEntryBack) {
  for (const Edition* edition : {&spinwordEdition(), &turnwordEdition()}) {
    SCOPED_TRACE(edition->name);
    const int rows = edition->screen.textRows;
    test::PaintingBackend backend(ColourDepth::OwnPalette, rows);
    Display d(edition->screen, backend);
    Wheel wheel(d, *edition);
    ModelTerminal term(rows, 80, ColourDepth::Ansi16);
    d.graphicsMode();
    d.clear();
    d.setPaletteSet(1);
    wheel.draw();
    backend.present();
    term.feed(backend.lastOutput());
    const auto looksDirect = [&](const char* what) {
      TermPicture direct;
      buildPicture(d, ColourDepth::Direct, direct);
      const auto rgbOf = [&](TermColour entry) {
        const auto& e = term.entries[entry];
        return e ? (TermColour{e->r} << 16) | (TermColour{e->g} << 8) | TermColour{e->b} : ModelTerminal::kDefault;
      };
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 80; ++c) {
          const ModelTerminal::Shown& s = term.at(r, c);
          const TermCell& want = direct.at(r, c);
          const TermColour bg = rgbOf(s.bg);
          const TermColour fg = s.ch == U' ' ? bg : rgbOf(s.fg);
          const bool same = s.ch == kLowerHalfBlock ? (fg == want.bg && bg == want.fg)
                                                    : (fg == want.fg && bg == want.bg);
          ASSERT_TRUE(same) << what << ": row " << r << " col " << c;
        }
      }
    };
    looksDirect("the board");
    d.seedRandom(7);
    std::uint64_t before = backend.bytes;
    const int set_before = term.entriesSet;
    // Each step is fed to the terminal as it is presented.
    std::string all;
    const auto feedAll = [&]() { term.feed(backend.lastOutput()); };
    for (int set = 2; set <= 6; ++set) {
      d.setPaletteSet((set - 1) % 5 + 1);
      backend.present();
      feedAll();
      EXPECT_EQ(std::count(term.written.begin(), term.written.end(), true), 0) << "a palette step wrote cells";
      looksDirect("a step");
    }
    EXPECT_EQ(term.entriesSet - set_before, 25);  // five entries a step
    EXPECT_LE(backend.bytes - before, 5U * 100U);
    (void)all;
  }
  // The end: reported entries get their colours back, the others their default.
  std::array<std::optional<Rgb>, 16> original{};
  original[3] = Rgb{1, 2, 3};
  TerminalPalette palette(TerminalPalette::Kind::Osc4, original);
  std::string out;
  palette.restore(out);
  EXPECT_EQ(out, "") << "nothing changed, nothing to give back";
  Palette game = defaultPalette();
  palette.show(game, out);
  EXPECT_NE(out, "");
  out.clear();
  palette.show(game, out);
  EXPECT_EQ(out, "") << "the same palette again costs nothing";
  palette.restore(out);
  EXPECT_EQ(out, "\x1b]4;3;rgb:01/02/03\a\x1b]104;0;1;2;4;5;6;7;8;9;10;11;12;13;14;15\a");
  EXPECT_EQ(palette.restoreSequence(), out);
  out.clear();
  TerminalPalette console(TerminalPalette::Kind::LinuxConsole, {});
  game[1] = Rgb{0x12, 0x34, 0x56};
  console.show(game, out);
  EXPECT_NE(out.find("\x1b]P4123456"), std::string::npos) << "ANSI red's entry is the console's 4";
  out.clear();
  console.restore(out);
  EXPECT_EQ(out, "\x1b]R");
}

// ---------------------------------------------------------------------------------------
// Sound: SDL's audio library is opened only where a sound device may be.

TEST(TerminalSound, DeviceIsPlausibleOnlyWhereSdlCouldFindOne) {
  char folder_template[] = "/tmp/terminal_sound_XXXXXX";
  const std::string root = mkdtemp(folder_template);
  const std::string empty = root + "/empty";
  const std::string runtime = root + "/run";
  const std::string dev = root + "/dev";
  for (const std::string& dir : {empty, runtime, runtime + "/pulse", dev, dev + "/snd"}) ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  const auto touch = [](const std::string& path) { std::fclose(std::fopen(path.c_str(), "w")); };
  struct Case {
    const char* driver;
    const char* pulse_server;
    const char* runtime_file;  // made under the runtime folder
    const char* dev_file;      // made under dev/snd
    bool want;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, false},          // nothing: no device, SDL stays unloaded
      {"none", nullptr, "pulse/native", "pcmC0D0p", false},  // asked for no driver
      {"dummy", nullptr, nullptr, nullptr, false},          // SDL's silent stand-ins
      {"disk", "unix:/x", nullptr, nullptr, false},
      {"pulseaudio", nullptr, nullptr, nullptr, true},      // a real driver asked for
      {"alsa", nullptr, nullptr, nullptr, true},
      {"", "unix:/run/pulse/native", nullptr, nullptr, true},  // a sound server named
      {nullptr, nullptr, "pulse/native", nullptr, true},    // a sound server's socket
      {nullptr, nullptr, "pipewire-0", nullptr, true},
      {nullptr, nullptr, nullptr, "pcmC0D0p", true},        // a playback device
      {nullptr, nullptr, nullptr, "pcmC0D0c", false},       // a capture device only
      {nullptr, nullptr, nullptr, "controlC0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.driver ? c.driver : "-") + " " + (c.runtime_file ? c.runtime_file : "-") + " " +
                 (c.dev_file ? c.dev_file : "-"));
    if (c.runtime_file) touch(runtime + "/" + c.runtime_file);
    if (c.dev_file) touch(dev + "/snd/" + c.dev_file);
    EXPECT_EQ(soundDevicePlausible(c.driver, c.pulse_server, c.runtime_file ? runtime : empty, c.dev_file ? dev : empty),
              c.want);
    if (c.runtime_file) std::remove((runtime + "/" + c.runtime_file).c_str());
    if (c.dev_file) std::remove((dev + "/snd/" + c.dev_file).c_str());
  }
  for (const std::string& dir : {runtime + "/pulse", runtime, dev + "/snd", dev, empty, root}) rmdir(dir.c_str());
}

// ---------------------------------------------------------------------------------------
// Keys.

struct KeyCase {
  const char* what;
  std::vector<std::pair<int, double>> inputs;  // curses key code (> 0xFF) or character, time
  std::uint8_t locks;
  // Key texts for the game and the bracketed names of reading requests share this list, so their
  // order is checked as well.
  std::vector<std::string> want;
  double expireAt;  // 0: no expiry looked at
};

TEST(TerminalKeys, InputsBecomeTheWindowsKeyCodes) {
  const std::uint8_t caps = lockbit::CapsLock;
  // After Esc, digits 1 to 9 stand for F1 to F9 and 0 for F10: '1' gives code 59, '5' gives 63 and
  // '0' gives 68. The wait is shorter than one second: 10.99 after 10 still combines, 1.0 after 0
  // does not. When the next input does not combine, the waiting Esc is delivered first and the
  // input then counts on its own.
  const KeyCase cases[] = {
      {"F1 and F10", {{KEY_F(1), 0}, {KEY_F(10), 0}}, 0, {extendedKey(59), extendedKey(68)}, 0},
      {"arrows", {{KEY_UP, 0}, {KEY_DOWN, 0}, {KEY_LEFT, 0}}, 0, {extendedKey(72), extendedKey(80), extendedKey(75)}, 0},
      {"Enter as CR, LF or the key", {{'\r', 0}, {'\n', 0}, {KEY_ENTER, 0}}, 0, {"\r", "\r", "\r"}, 0},
      {"Backspace three ways", {{127, 0}, {8, 0}, {KEY_BACKSPACE, 0}}, 0, {"\b", "\b", "\b"}, 0},
      {"Tab", {{'\t', 0}}, 0, {"\t"}, 0},
      {"letters as typed with Caps Lock off", {{'a', 0}, {'B', 0}, {'7', 0}}, 0, {"a", "B", "7"}, 0},
      {"Caps Lock turns the case round", {{'a', 0}, {'B', 0}, {'7', 0}}, caps, {"A", "b", "7"}, 0},
      {"accented letters in code page 437", {{0xE9, 0}, {0xC9, 0}}, caps, {"\x90", "\x82"}, 0},
      {"a character outside the code page", {{0x4E2D, 0}}, 0, {}, 0},
      {"other control characters", {{1, 0}, {0, 0}}, 0, {}, 0},
      {"F11 is not a game key", {{KEY_F(11), 0}}, 0, {}, 0},
      {"Esc then a digit at once", {{27, 0}, {'1', 0.2}, {27, 1}, {'0', 1.9}}, 0, {extendedKey(59), extendedKey(68)}, 0},
      {"Esc then 5 (F5)", {{27, 10}, {'5', 10.99}}, caps, {extendedKey(63)}, 0},
      {"Esc then a digit too late", {{27, 0}, {'1', 1.0}}, 0, {"\x1b", "1"}, 0},
      {"Esc then a letter", {{27, 0}, {'y', 0.1}}, caps, {"\x1b", "Y"}, 0},
      {"Esc then an arrow", {{27, 0}, {KEY_UP, 0.1}}, 0, {"\x1b", extendedKey(72)}, 0},
      {"Esc Esc digit", {{27, 0}, {27, 0.1}, {'2', 0.2}}, 0, {"\x1b", extendedKey(60)}, 0},
      {"a lone Esc arrives when its second is over", {{27, 5}}, 0, {"\x1b"}, 6.0},
      {"a lone Esc waits within its second", {{27, 5}}, 0, {}, 5.9},
      // The reading keys of spoken play: never a key to the game, in order with the keys.
      {"Esc then r b u m s", {{27, 0}, {'r', 0.1}, {27, 1}, {'b', 1.1}, {27, 2}, {'u', 2.1}, {27, 3}, {'m', 3.1}, {27, 4}, {'s', 4.1}},
       0, {"(repeat)", "(board)", "(used)", "(money)", "(toggle)"}, 0},
      {"capitals too, Caps Lock or not", {{27, 0}, {'B', 0.1}, {27, 1}, {'m', 1.1}}, caps, {"(board)", "(money)"}, 0},
      {"between keys", {{'a', 0}, {27, 0.5}, {'r', 0.6}, {'b', 0.7}}, 0, {"a", "(repeat)", "b"}, 0},
      {"an expired Esc first, then the letter", {{27, 0}, {'r', 1.5}}, 0, {"\x1b", "r"}, 0},
      {"Esc Esc letter", {{27, 0}, {27, 0.1}, {'u', 0.2}}, 0, {"\x1b", "(used)"}, 0},
      {"Esc then another letter", {{27, 0}, {'x', 0.1}}, 0, {"\x1b", "x"}, 0},
  };
  const auto named = [](SpeechRequest r) -> std::string {
    switch (r) {
      case SpeechRequest::Repeat: return "(repeat)";
      case SpeechRequest::Board: return "(board)";
      case SpeechRequest::UsedLetters: return "(used)";
      case SpeechRequest::Money: return "(money)";
      case SpeechRequest::Toggle: return "(toggle)";
    }
    return "(?)";
  };
  for (const KeyCase& c : cases) {
    // A new object for each case, so an Esc left waiting by one case cannot combine with the first
    // key of the next.
    TerminalKeys keys;
    std::vector<std::string> got;
    for (const auto& [value, at] : c.inputs) {
      // The table mixes curses codes and characters in one number, so the range decides. U+4E2D
      // lies above KEY_MAX and is a character, while 0xE9 lies below the codes. A character
      // between KEY_MIN and KEY_MAX cannot be tested through this table, as it would be taken for
      // a key.
      const bool key_code = value > 0xFF && value >= KEY_MIN && value <= KEY_MAX;
      std::optional<SpeechRequest> reading;
      keys.input(key_code, static_cast<std::uint32_t>(value), at, c.locks, got, &reading);
      // A request comes back beside the key list and is added after any keys from the same input.
      if (reading) got.push_back(named(*reading));
    }
    if (c.expireAt > 0) keys.expire(c.expireAt, got);
    EXPECT_EQ(got, c.want) << c.what;
  }
}

TEST(TerminalKeys, WaitingEscSaysWhenItIsDue) {
  TerminalKeys keys;
  std::vector<std::string> got;
  EXPECT_FALSE(keys.due());
  keys.input(false, 27, 100.0, 0, got);
  ASSERT_TRUE(keys.due());
  // An Esc at 100.0 is due one second later. The digit at 100.5 uses it up, so nothing is due any
  // more and the result is the single code 59 + 2 = 61 for F3.
  EXPECT_DOUBLE_EQ(*keys.due(), 101.0);
  keys.input(false, '3', 100.5, 0, got);
  EXPECT_FALSE(keys.due());
  EXPECT_EQ(got, std::vector<std::string>{extendedKey(61)});
}

}  // namespace
}  // namespace sw

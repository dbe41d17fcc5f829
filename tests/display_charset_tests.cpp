// SPDX-License-Identifier: MIT
// Code page 437 and the glyphs of the screen font.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "console/cp437.h"
#include "console/font.h"

namespace sw {
namespace {

// Code 0 is left out of the loop because it has no way back: it shows as a space, and a space
// converts to 32. The last check pins that one-way case.
TEST(Cp437, EveryCodeRoundTripsThroughUtf8) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(cp437(utf8FromCp437(one)), one) << code;
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(byte)), code) << code;
    seen.insert(cp437ToUnicode(byte));
  }
  // All of 1 to 255 must differ, or the reverse lookup could not give each code back. Even the two
  // blanks stay apart, 32 as U+0020 and 255 as U+00A0.
  EXPECT_EQ(seen.size(), 255u);  // no two codes show the same character
  EXPECT_EQ(utf8FromCp437(std::string(1, '\0')), " ");
}

TEST(Cp437, ShownCharacters) {
  const struct {
    std::uint8_t code;
    char32_t shown;
  } cases[] = {
      {0, U' '},      {1, U'\u263A'}, {24, U'\u2191'}, {25, U'\u2193'}, {65, U'A'},      {127, U'\u2302'},
      {130, U'\u00E9'}, {177, U'\u2592'}, {201, U'\u2554'}, {219, U'\u2588'}, {225, U'\u00DF'}, {255, U'\u00A0'},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437ToUnicode(c.code), c.shown) << int{c.code};
}

TEST(Cp437, GameTextsConvertAndUnknownCharactersDrop) {
  EXPECT_EQ(cp437("\u2554\u2550\u2557 \u2592"), "\xC9\xCD\xBB \xB1");
  EXPECT_EQ(cp437("A\u20ACB"), "AB");         // the euro sign is not in the code page
  // E2 82 are the first two of the euro sign's three bytes in UTF-8.
  EXPECT_EQ(cp437("A\xE2\x82"), "A");         // a cut-off sequence is dropped
  EXPECT_EQ(cp437("\t\r"), "\t\r");           // control characters pass as themselves
  EXPECT_EQ(unicodeToCp437(U'\u20AC'), -1);
  EXPECT_EQ(utf8FromCp437("\x01\xB1"), "\u263A\u2592");
}

// Draws a glyph as text, one byte per row with the top bit leftmost, so 0x36 becomes "..##.##.".
// Equal pictures mean equal glyphs, and a failed check prints a readable shape.
std::string glyphPicture(int cell_h, std::uint8_t code) {
  std::string s;
  const std::uint8_t* rows = glyphRows(cell_h, code);
  for (int r = 0; r < cell_h; ++r) {
    for (int b = 0; b < 8; ++b) s += (rows[r] & (0x80 >> b)) ? '#' : '.';
    s += '\n';
  }
  return s;
}

TEST(Font, KnownGlyphs) {
  EXPECT_EQ(glyphPicture(16, 'A'),
            "........\n"
            "........\n"
            "...#....\n"
            "..###...\n"
            ".##.##..\n"
            "##...##.\n"
            "##...##.\n"
            "#######.\n"
            "##...##.\n"
            "##...##.\n"
            "##...##.\n"
            "##...##.\n"
            "........\n"
            "........\n"
            "........\n"
            "........\n");
  // The rows alternate .#.#.#.# and #.#.#.#., and as 16 is even the pattern runs on unbroken into
  // the cell below.
  for (int r = 0; r < 16; ++r) EXPECT_EQ(glyphRows(16, 0xB1)[r], r % 2 == 0 ? 0x55 : 0xAA);
  for (int r = 0; r < 14; ++r) EXPECT_EQ(glyphRows(14, 0xDB)[r], 0xFF);
  // Double lines stand in columns 2-3 and 5-6, so frames join up cell to cell.
  for (const int h : {14, 16}) {
    EXPECT_EQ(glyphRows(h, 0xBA)[0], 0x36);
    EXPECT_EQ(glyphRows(h, 0xCD)[5], 0xFF);
    EXPECT_EQ(glyphRows(h, 0xCD)[7], 0xFF);
    // The corner's bottom row equals the top row of the vertical double line, so the two meet
    // without a gap.
    EXPECT_EQ(glyphRows(h, 0xC9)[h - 1], 0x36);
  }
}

// Three codes, 0, 32 and 255, may be blank. The set starts afresh for each height, so glyphs are
// compared only with others of the same height.
TEST(Font, EveryCodeButTheBlanksHasItsOwnGlyph) {
  for (const int h : {14, 16}) {
    std::set<std::string> pictures;
    for (int code = 0; code < 256; ++code) {
      const auto c = static_cast<std::uint8_t>(code);
      const std::string picture = glyphPicture(h, c);
      const bool blank = picture.find('#') == std::string::npos;
      EXPECT_EQ(blank, code == 0 || code == 32 || code == 255) << "code " << code << " height " << h;
      if (!blank) {
        EXPECT_TRUE(pictures.insert(picture).second) << "code " << code << " height " << h;
      }
    }
  }
}

}  // namespace
}  // namespace sw

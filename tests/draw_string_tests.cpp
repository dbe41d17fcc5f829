// SPDX-License-Identifier: MIT
// The drawing command strings: moves, prefixes, angles, fills, clipping and refused strings.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "console/display.h"
#include "support/test_backend.h"

namespace sw {
namespace {

struct Screen {
  explicit Screen(const ScreenShape& screen = spinwordEdition().screen) : t(screen) {
    t.display.graphicsMode();
    t.display.clear();
  }
  Display& d() { return t.display; }
  int at(int x, int y) const {
    const Page& p = t.display.page(t.display.writtenPage());
    return p.pixels[static_cast<std::size_t>(y * p.widthPx + x)];
  }
  const std::vector<std::uint8_t>& pixels() const {
    return t.display.page(t.display.writtenPage()).pixels;
  }
  // The pen's point in whole pixels (it is kept in 1/256 pixel).
  double penX() { return static_cast<double>(t.display.pen().x256) / 256.0; }
  double penY() { return static_cast<double>(t.display.pen().y256) / 256.0; }
  int count(int attr) const {
    int n = 0;
    for (const std::uint8_t a : pixels()) n += a == attr;
    return n;
  }
  test::TestDisplay t;
};

TEST(DrawStringTest, TurnedRayEndsWhereTheAngleSends) {
  Screen s;
  s.d().setColor(5);
  s.d().placePen(320, 216);
  s.d().draw("TA =-60U275");
  // 300 degrees: 275 * sin 60 = 238.16 to the right, 275 * cos 60 = 137.5 up.
  EXPECT_NEAR(s.penX(), 558.16, 0.01);
  EXPECT_NEAR(s.penY(), 78.5, 0.01);
  EXPECT_EQ(s.at(320, 216), 5);
  EXPECT_TRUE(s.at(439, 147) == 5 || s.at(439, 148) == 5);  // half way along
  const bool end_drawn = s.at(558, 78) == 5 || s.at(558, 79) == 5;
  EXPECT_TRUE(end_drawn);
  EXPECT_EQ(s.d().pen().angleDeg, 300);
}

// The spokes of both wheels: "R" turned by 90 degrees goes straight up, shortened by the
// pixel aspect in the two-page edition.
TEST(DrawStringTest, SpokeAtNinetyDegreesIsVertical) {
  struct Case {
    const ScreenShape* screen;
    const char* commands;
    int cy, near_px, farPx;
  };
  const Case cases[] = {
      {&spinwordEdition().screen, "TA=90BR56NR85", 216, 56, 141},
      {&turnwordEdition().screen, "TA=90BR56NR94", 175, 41, 109},  // 56 and 150 times 0.729
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    Screen s(*c.screen);
    s.d().placePen(320, c.cy);
    s.d().draw("C2");
    s.d().draw(c.commands);
    for (int r = c.near_px; r <= c.farPx; ++r) ASSERT_EQ(s.at(320, c.cy - r), 2) << r;
    EXPECT_EQ(s.at(320, c.cy - c.near_px + 1), 0);
    EXPECT_EQ(s.at(320, c.cy - c.farPx - 1), 0);
    EXPECT_EQ(s.count(2), c.farPx - c.near_px + 1);
    EXPECT_DOUBLE_EQ(s.penX(), 320.0);
    EXPECT_NEAR(s.penY(), c.cy - c.near_px, 0.5);
  }
}

TEST(DrawStringTest, MessageBoxIsOutlinedClippedAndFilled) {
  Screen s;
  s.d().setColor(9);
  s.d().fillBox(380, 330, 639, 380, 6);  // something to paint over
  s.d().placePen(400, 366);
  s.d().draw("A0C2U20R248D20L248BE7P2,2");
  EXPECT_DOUBLE_EQ(s.penX(), 407.0);
  EXPECT_DOUBLE_EQ(s.penY(), 359.0);
  for (int x = 400; x <= 639; ++x) {
    ASSERT_EQ(s.at(x, 346), 2) << x;
    ASSERT_EQ(s.at(x, 366), 2) << x;
  }
  for (int y = 346; y <= 366; ++y) {
    ASSERT_EQ(s.at(400, y), 2) << y;
    ASSERT_EQ(s.at(639, y), 2) << y;  // filled up to the screen edge
  }
  EXPECT_EQ(s.at(500, 356), 2);
  EXPECT_EQ(s.at(399, 356), 6);
  EXPECT_EQ(s.at(500, 345), 6);
  EXPECT_EQ(s.at(500, 367), 6);
}

// Strings that must draw exactly what their plain upper-case form draws.
TEST(DrawStringTest, CaseBlanksSignsAndEqualsDoNotChangeTheDrawing) {
  struct Case {
    const char* written;
    const char* plain;
  };
  const Case cases[] = {
      {"c3r640d60l640u60bf5p3,3", "C3R640D60L640U60BF5P3,3"},
      {"C3BU118 U64", "C3BU118U64"},
      {"C3 BL20 P11,11", "C3BL20P11,11"},
      {"C3U 20\tR\t15", "C3U20R15"},
      {"TA = -60 U275", "TA=-60U275"},
      {"t a 37 u 50", "TA37U50"},
      {"TA=-90U10", "TA270U10"},
      {"C=3 U+12 D-4", "C3U12U4"},
      {"C3 E=5 F G H2", "C3E5F1G1H2"},
      {"C3 TA 0 R 7", "C3A0R7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    Screen a(turnwordEdition().screen), b(turnwordEdition().screen);
    for (Screen* s : {&a, &b}) s->d().placePen(100, 200);
    a.d().draw(c.written);
    b.d().draw(c.plain);
    EXPECT_EQ(a.pixels(), b.pixels());
    EXPECT_EQ(a.d().pen().x256, b.d().pen().x256);
    EXPECT_EQ(a.d().pen().y256, b.d().pen().y256);
    EXPECT_EQ(a.d().pen().angleDeg, b.d().pen().angleDeg);
    EXPECT_EQ(a.d().pen().attr, b.d().pen().attr);
  }
}

TEST(DrawStringTest, MovesPrefixesAndTheirEndPoints) {
  struct Case {
    const char* commands;
    double end_x, endY;
    std::vector<std::pair<int, int>> drawn;
    std::vector<std::pair<int, int>> blank;
  };
  // From (100, 100), angle 0, pen attribute 4.
  const Case cases[] = {
      {"U10", 100, 90, {{100, 90}, {100, 95}}, {{100, 89}}},
      {"E3", 103, 97, {{101, 99}, {103, 97}}, {{104, 96}}},
      {"F3", 103, 103, {{103, 103}}, {}},
      {"G3", 97, 103, {{97, 103}}, {}},
      {"H3", 97, 97, {{97, 97}}, {}},
      {"R", 101, 100, {{100, 100}, {101, 100}}, {{102, 100}}},
      {"BR10", 110, 100, {}, {{105, 100}, {110, 100}}},
      {"NR10", 100, 100, {{105, 100}, {110, 100}}, {}},
      {"BR5R5", 110, 100, {{105, 100}, {110, 100}}, {{104, 100}}},  // B is spent on one move
      {"NR5R5", 105, 100, {{103, 100}}, {{106, 100}}},
      {"BNR10", 100, 100, {}, {{105, 100}}},
      {"B C7 R5", 105, 100, {}, {{103, 100}}},  // the prefix waits for a move
      {"A1U10", 90, 100, {{95, 100}}, {}},        // at 90 degrees U moves left
      {"A2U10", 100, 110, {{100, 105}}, {}},
      {"A3R10", 100, 110, {{100, 105}}, {}},
      {"U-10", 100, 110, {{100, 110}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    Screen s;
    s.d().placePen(100, 100);
    s.d().draw("C4");
    s.d().draw(c.commands);
    EXPECT_DOUBLE_EQ(s.penX(), c.end_x);
    EXPECT_DOUBLE_EQ(s.penY(), c.endY);
    for (auto [x, y] : c.drawn) EXPECT_NE(s.at(x, y), 0) << x << "," << y;
    for (auto [x, y] : c.blank) EXPECT_EQ(s.at(x, y), 0) << x << "," << y;
    EXPECT_FALSE(s.d().pen().blank);
    EXPECT_FALSE(s.d().pen().noUpdate);
  }
}

TEST(DrawStringTest, AngleAndFractionsPersistFromStringToString) {
  Screen s;
  s.d().placePen(300, 300);
  s.d().draw("TA37");
  // 100 single steps, each a fraction of a pixel in both directions, add up like one move
  // (to within the 1/256 pixel each step is kept to).
  for (int i = 0; i < 100; ++i) s.d().draw("U");
  EXPECT_NEAR(s.penX(), 300 - 100 * 0.601815, 0.2);
  EXPECT_NEAR(s.penY(), 300 - 100 * 0.798636, 0.2);

  Screen one;
  one.d().placePen(300, 300);
  one.d().draw("TA37");
  one.d().draw("U100");
  EXPECT_NEAR(one.penX(), s.penX(), 0.2);
  EXPECT_NEAR(one.penY(), s.penY(), 0.2);

  // A later string turns its moves until an angle command comes.
  one.d().placePen(300, 300);
  one.d().draw("R100");
  EXPECT_NEAR(one.penX(), 300 + 79.8636, 0.01);
  EXPECT_NEAR(one.penY(), 300 - 60.1815, 0.01);
  one.d().draw("A0R10");
  EXPECT_NEAR(one.penX(), 300 + 89.8636, 0.01);
}

// The pen lives for the whole run: a trip to the text screen and back (the standings, the
// editor) keeps its angle, point and attribute.
TEST(DrawStringTest, PenStateSurvivesModeChanges) {
  Screen s;
  s.d().setColor(9);
  s.d().placePen(300, 300);
  s.d().draw("TA90C5BR7");
  s.d().textMode();
  s.d().graphicsMode();
  EXPECT_EQ(s.d().pen().angleDeg, 90);
  EXPECT_EQ(s.d().pen().attr, 5);
  EXPECT_NEAR(s.penX(), 300, 0.01);
  EXPECT_NEAR(s.penY(), 293, 0.01);
  s.d().draw("R10");  // still turned: straight up
  EXPECT_NEAR(s.penX(), 300, 0.01);
  EXPECT_NEAR(s.penY(), 283, 0.01);
}

TEST(DrawStringTest, TurnedMovesKeepTheirLengthOnTheFlatterScreen) {
  Screen s(turnwordEdition().screen);
  const double k = turnwordEdition().screen.pixelAspect;
  s.d().placePen(320, 175);
  s.d().draw("TA90U100");  // left, widened
  EXPECT_NEAR(s.penX(), 320 - 100 / k, 0.01);
  EXPECT_NEAR(s.penY(), 175.0, 0.01);
  s.d().placePen(320, 175);
  s.d().draw("TA90R100");  // up, flattened
  EXPECT_NEAR(s.penX(), 320.0, 0.01);
  EXPECT_NEAR(s.penY(), 175 - 100 * k, 0.01);
  s.d().placePen(320, 175);
  s.d().draw("A0U100");  // unturned moves are plain pixels
  EXPECT_DOUBLE_EQ(s.penY(), 75.0);
}

TEST(DrawStringTest, FillIsThePaintOfTheDisplayAndLeavesThePoint) {
  Screen s;
  s.d().fillBox(50, 50, 150, 150, 2);
  s.d().fillBox(90, 90, 110, 110, 5);
  s.d().setColor(2);
  s.d().placePen(60, 60);
  const std::vector<std::uint8_t> before = s.pixels();
  s.d().draw("P2,2");  // already of the fill and border attribute: nothing changes
  EXPECT_EQ(s.pixels(), before);

  s.d().setColor(5);
  s.d().placePen(100, 100);
  s.d().draw("P7,2");  // over the 5s, up to the border of 2
  EXPECT_DOUBLE_EQ(s.penX(), 100.0);
  EXPECT_DOUBLE_EQ(s.penY(), 100.0);
  EXPECT_EQ(s.at(100, 100), 7);
  EXPECT_EQ(s.at(90, 110), 7);
  EXPECT_EQ(s.at(89, 100), 2);
  EXPECT_EQ(s.at(49, 49), 0);

  // From a point off the screen a fill does nothing.
  s.d().placePen(10, 10);
  const std::vector<std::uint8_t> filled = s.pixels();
  s.d().draw("BL20P9,9BR30BU30P9,9");
  EXPECT_EQ(s.pixels(), filled);
}

TEST(DrawStringTest, MovesOffTheScreenAreClippedAndThePointMayStayOutside) {
  Screen s;
  s.d().placePen(630, 10);
  s.d().draw("C3R100");
  EXPECT_DOUBLE_EQ(s.penX(), 730.0);
  for (int x = 630; x <= 639; ++x) EXPECT_EQ(s.at(x, 10), 3);
  s.d().draw("L200");  // back in from outside
  for (int x = 530; x <= 639; ++x) ASSERT_EQ(s.at(x, 10), 3) << x;
  EXPECT_EQ(s.at(529, 10), 0);

  // Far away and back: only the part on the screen is drawn, and the point comes back exactly.
  s.d().placePen(320, 240);
  s.d().draw("C3");
  for (int i = 0; i < 2000; ++i) s.d().draw("BU32767");
  s.d().draw("TA45");
  for (int i = 0; i < 100; ++i) s.d().draw("R32767L32767");
  s.d().draw("A0");
  for (int i = 0; i < 2000; ++i) s.d().draw("BD32767");
  s.d().draw("R5");
  EXPECT_DOUBLE_EQ(s.penX(), 325.0);
  EXPECT_DOUBLE_EQ(s.penY(), 240.0);
  EXPECT_EQ(s.at(325, 240), 3);

  // A long line from far off still shows its part on the screen.
  s.d().placePen(0, 0);
  s.d().draw("BL30000BU30000C6F30300");
  EXPECT_EQ(s.at(100, 100), 6);
  EXPECT_EQ(s.at(300, 300), 6);
}

TEST(DrawStringTest, StringsOutsideTheLanguageAreRefused) {
  const std::vector<std::string> bad = {
      "X",          "U10Q",       "A4",         "A-1",        "A",          "TA361",
      "TA-361",     "T",          "T5",         "TB5",        "TA",         "P3",
      "P3,",        "P,3",        "P3;3",       "P",          "C16",        "C-1",
      "C",          "P16,2",      "P2,99",      "U99999",     "R32768",     "U-32769",
      "U=",         "U-",         "U+ ",        "TA=",        "U1.5",       "M10,10",
      "S4",         std::string("U\0", 2),    "\x80",       "\xff" "U",   "C3 U5 ;",
      "U99999999999999999999999",
  };
  for (const std::string& commands : bad) {
    SCOPED_TRACE(commands);
    Screen s;
    s.d().placePen(100, 100);
    try {
      s.d().draw(commands);
      ADD_FAILURE() << "accepted";
    } catch (const DrawError& e) {
      EXPECT_EQ(e.commands, commands);
      EXPECT_FALSE(e.message.empty());
    }
  }
}

TEST(DrawStringTest, ARefusedStringKeepsWhatCameBeforeTheFault) {
  Screen s;
  s.d().placePen(100, 100);
  try {
    s.d().draw("C5R10 Z R10");
    ADD_FAILURE() << "accepted";
  } catch (const DrawError& e) {
    EXPECT_NE(e.message.find("\"Z\""), std::string::npos) << e.message;
    EXPECT_NE(e.message.find("position 7"), std::string::npos) << e.message;
  }
  EXPECT_EQ(s.at(110, 100), 5);
  EXPECT_EQ(s.at(111, 100), 0);
  EXPECT_DOUBLE_EQ(s.penX(), 110.0);
}

TEST(DrawStringTest, ArbitraryBytesEitherDrawOrAreRefused) {
  std::mt19937 rng(1234);
  const std::string alphabet = "UDLREFGHBNATCP0123456789,=+- \tudlrefghbnatcpXZ;\x80\xff";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 40);
  std::uniform_int_distribution<int> any_byte(0, 255);
  Screen s;
  int accepted = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string commands;
    const int n = length(rng);
    for (int j = 0; j < n; ++j)
      commands += (j % 7 == 6) ? static_cast<char>(any_byte(rng)) : alphabet[pick(rng)];
    try {
      s.d().draw(commands);
      ++accepted;
    } catch (const DrawError& e) {
      ASSERT_EQ(e.commands, commands);
    }
  }
  EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace sw

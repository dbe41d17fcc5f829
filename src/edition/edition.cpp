#include "edition/edition.h"

#include <array>
#include <cstdint>

#include "console/cp437.h"

namespace sw {

namespace {

using Table = std::array<std::uint32_t, 16>;
using Tables = std::array<Table, 5>;

// Set k (1 to 5) shows wheel colour W((j + k - 1) mod 5 + 1) in attribute 3 + j, so each step
// from one set to the next moves every wheel colour one wedge along.
constexpr Tables rotatedSets(const Table& set1) {
  Tables sets{};
  for (int k = 1; k <= 5; ++k) {
    Table t = set1;
    for (int j = 0; j < 5; ++j) t[static_cast<std::size_t>(3 + j)] = set1[static_cast<std::size_t>(3 + (j + k - 1) % 5)];
    sets[static_cast<std::size_t>(k - 1)] = t;
  }
  return sets;
}

// blue x 65536 + green x 256 + red, each 0 to 63.
constexpr std::uint32_t bgr(std::uint32_t blue, std::uint32_t green, std::uint32_t red) {
  return blue * 65536 + green * 256 + red;
}

constexpr Table kSpinwordSet1 = {
    bgr(0, 0, 0),    bgr(0, 0, 0),    bgr(0, 40, 0),   bgr(0, 45, 45),
    bgr(40, 0, 0),   bgr(0, 0, 40),   bgr(40, 0, 40),  bgr(0, 30, 40),
    bgr(60, 0, 0),   bgr(60, 0, 0),   bgr(0, 60, 0),   bgr(0, 0, 60),
    bgr(0, 0, 60),   bgr(0, 60, 60),  bgr(60, 60, 60), bgr(0, 30, 30),
};

constexpr Table kTurnwordSet1 = {0, 0, 2, 6, 9, 12, 5, 20, 1, 2, 3, 4, 5, 6, 7, 9};

const ScreenShape kSpinwordScreen{
    .widthPx = 640,
    .heightPx = 480,
    .textRows = 30,
    .textCols = 80,
    .cellWidthPx = 8,
    .cellHeightPx = 16,
    .pixelAspect = 1.0,
    .pages = 1,
    .paletteFormat = PaletteFormat::Rgb18,
    .paletteTables = rotatedSets(kSpinwordSet1),
};

const ScreenShape kTurnwordScreen{
    .widthPx = 640,
    .heightPx = 350,
    .textRows = 25,
    .textCols = 80,
    .cellWidthPx = 8,
    .cellHeightPx = 14,
    // 350 lines shown at 4:3 on a 640-wide screen.
    .pixelAspect = 350.0 * 4.0 / (640.0 * 3.0),
    .pages = 2,
    .paletteFormat = PaletteFormat::ColorNumber6,
    .paletteTables = rotatedSets(kTurnwordSet1),
};

using namespace drawstep;

// The steps with their optional parts spelt out.
DrawStep ring(PixelPoint c, int radius, int attr) { return Circle{c, radius, attr, std::nullopt, std::nullopt}; }
DrawStep arc(PixelPoint c, int radius, int attr, double start_rad, double end_rad) {
  return Circle{c, radius, attr, start_rad, end_rad};
}
DrawStep fill(PixelPoint at, int fill_attr, int border_attr) { return Paint{at, fill_attr, border_attr}; }
DrawStep fillInForeground(PixelPoint at) { return Paint{at, std::nullopt, std::nullopt}; }
DrawStep colour(int fg) { return Colour{fg, std::nullopt}; }
DrawStep colour(int fg, int bg) { return Colour{fg, bg}; }

// SPINWORD's wheel on its one page: the play area (text rows 1 to 23), three fans from the
// wheel up to the top edge, each outlined and filled in its colour, and the body: a black
// disc (which wipes the fan lines inside it), rim, rings, hub, spokes and wedges.
Drawing spinwordWheel(PixelPoint c) {
  return {
      FillBox{{0, 0, 640, 366}, 2},
      colour(8),
      PenAt{c},
      Commands{"TA =-60U275"},
      Commands{"TA =0U75"},
      Commands{"TA =90U115"},
      PenAt{c},
      Commands{"TA =-30U244"},
      ring(c, 144, 8),
      fill({500, 30}, 8, 8),

      colour(13),
      PenAt{c},
      Commands{"TA =-30U244"},
      Commands{"TA =90U244"},
      Commands{"TA =210U244"},
      ring(c, 144, 13),
      fill({320, 30}, 13, 13),

      colour(11),
      PenAt{c},
      Commands{"TA =60U275"},
      Commands{"TA =0U75"},
      Commands{"TA =-90U124"},
      PenAt{c},
      Commands{"TA =30U244"},
      ring(c, 144, 11),
      fill({150, 30}, 11, 11),

      ring(c, 140, 3),
      fill(c, 1, 3),
      ring(c, 140, 2),
      ring(c, 56, 2),
      ring(c, 142, 1),
      ring(c, 143, 3),
      ring(c, 144, 1),
      ring(c, 55, 2),
      fill(c, 2, 2),
      ring(c, 55, 0),
      ring(c, 53, 0),
      SpokesAndWedges{c, "BR56NR85", "BU65"},
  };
}

// TURNWORD's wheel, on the written page with colour 2 on background 0 in force: rings, the
// green hub (in the foreground attribute), the play area (everything outside the black ring),
// spokes and wedges, and three sections standing on arcs of radius 160, each closed by its
// own lines.
Drawing turnwordWheel(PixelPoint c) {
  return {
      ring(c, 150, 2),
      ring(c, 56, 2),
      ring(c, 152, 1),
      ring(c, 153, 3),
      ring(c, 154, 1),
      fillInForeground(c),
      Commands{"C8"},
      PenAt{{1, 1}},
      fill({1, 1}, 2, 1),
      SpokesAndWedges{c, "BR56NR94", "BU45"},
      ring(c, 55, 11),
      colour(14, 0),

      arc(c, 160, 8, 0.5236, 1.2217),
      arc(c, 160, 13, 1.2217, 1.9199),
      arc(c, 160, 11, 1.9199, 2.618),

      PenAt{c},
      Commands{"C8"},
      Commands{"TA =-60BU118 U85"},
      Commands{"A0"},
      Commands{"U70 L155"},
      Commands{"TA =160U65"},
      Commands{"A0"},
      Commands{"BR20"},
      Commands{"P8,8"},

      PenAt{c},
      Commands{"C13"},
      Commands{"TA =-20BU118 U64"},
      Commands{"A0"},
      Commands{"L170"},
      Commands{"TA =200U65"},
      Commands{"BG20 P13,13"},

      PenAt{c},
      Commands{"C11"},
      Commands{"TA =60BU118 U85"},
      Commands{"A0"},
      Commands{"U70 R155"},
      Commands{"TA =-160U65"},
      Commands{"A0"},
      Commands{"BL20 P11,11"},
  };
}

// TURNWORD's legend bar at the left and the black band behind the prompt rows.
Drawing turnwordFrameShapes() {
  return {
      PenAt{{0, 154}},
      Commands{"C2D72R1U72R1D72"},
      PenAt{{0, 293}},
      Commands{"C0"},
      Commands{"r640d60l640u60bf5p0,0"},
  };
}

std::vector<std::string> frame(const char* top, const char* middle, const char* bottom) {
  return {cp437(top), cp437(middle), cp437(bottom)};
}

Edition makeSpinword() {
  Edition e{};
  e.id = EditionId::Spinword;
  e.screen = kSpinwordScreen;
  e.name = "SPINWORD";
  e.puzzleFileName = "SPINWORD.DAT";
  e.puzzleNotFound = "SPINWORD.DAT file not found to run this program.";

  e.title = "SPINWORD V.1.5S";
  e.instructionsHeading = "               SPINWORD V.1.5S";
  e.turnLimitLine = "     Players turns are limited to 15 seconds.";
  e.setupTitle = {13, 32};
  e.setupPauseSeconds = 3;
  e.keepsBoardPage = false;
  e.buildsBoardBehindSetUp = false;
  e.closingThanks = "Thank you for supporting SPINWORD";
  e.closingThanksAt = {3, 20};
  e.closingPressAt = {24, 23};
  e.closingPressLineEnd = true;

  e.legendCol = 2;
  e.boardBackground = std::nullopt;
  e.hubLabelBackground = std::nullopt;
  e.hubAt = {14, 36};
  e.hubLabel = " SPINWORD ";
  e.roundTitleAt = {14, 63};
  e.promptRow = 23;
  e.phraseRow = 26;
  e.categoryRow = 28;
  e.usedLettersRow = 29;
  e.versionText = "V.1.5S";
  e.versionAt = {29, 74};
  e.noticeBoxCorner = {400, 366};
  e.promptBoxCorner = {0, 366};
  e.boxClearString = "A0C2U20R248D20L248BE7P2,2";
  e.showsTotalsAtRoundStart = true;
  e.boardFrameShapes = {};

  e.wheelCentre = {320, 216};
  e.wheelDrawing = spinwordWheel(e.wheelCentre);
  e.hubFormat = "  $#####  ";

  e.timeUp = "Time's up!  Next Player";
  e.needMoney = "  You need at least $250";
  e.soundOnLegend = " [F4]: Sound On    ";
  e.soundOffLegend = " [F4]: Sound Off   ";
  e.f4LegendAt = {15, 2};
  e.missJingle = {{1836, 0.055}, {994, 2}, {1836, 0.055}, {0, 1}, {2000, 0.055}, {838, 1}};
  e.missJinglePauseSeconds = 1;
  e.missJingleRestTicks = 0;

  e.guessRow = 24;
  e.congratulationsRow = 25;
  e.youHaveWon = " you have won ";
  e.rowsClearedAtWin = {24, 28};
  e.rowsClearedAfterKey = {24, 28};
  e.standingsHeadingAt = {9, 1};
  e.winnerColour = 12;

  e.topTenPaletteSet = 1;
  e.topTenBackground = {0, 0, 639, 400};
  e.topTenPanel = {20, 20, 619, 360};
  e.topTenShadowBelow = {25, 360, 624, 365};
  e.topTenShadowRight = {619, 25, 624, 365};
  e.topTenCloudY = 72;

  e.mainMenuFrame = frame("╔══════════════════════════════════╗",
                          "║ SPINWORD Editor Main Menu V.1.5S ║",
                          "╚══════════════════════════════════╝");
  e.addFrame = frame("╔════════════════════════╗", "║ SPINWORD Editor V.1.5S ║",
                     "╚════════════════════════╝");
  e.editMenuTitle = cp437("║ SPINWORD EDIT Menu ║");
  e.viewTitle = cp437("║   SPINWORD VIEW    ║");
  e.playOption = "3.  Play SPINWORD";
  e.deleteOption = "4.  Delete a puzzle.";
  e.deletePrompt = "Input the Puzzle # to Delete:";
  e.deletingSuffix = "";
  return e;
}

Edition makeTurnword() {
  Edition e = makeSpinword();
  e.id = EditionId::Turnword;
  e.screen = kTurnwordScreen;
  e.name = "TURNWORD";
  e.puzzleFileName = "TURNWORD.DAT";
  e.puzzleNotFound = "TURNWORD.DAT file not found to run this program.";

  e.title = "TURNWORD V.15.0S";
  e.instructionsHeading = "               TURNWORD V.15.0S";
  e.turnLimitLine = "   Players turns are limited to 15 seconds.";
  e.setupTitle = {12, 32};
  e.setupPauseSeconds = 0;
  e.keepsBoardPage = true;
  e.buildsBoardBehindSetUp = true;
  e.closingThanks = "Thank you for playing TURNWORD";
  e.closingThanksAt = {2, 20};
  e.closingPressAt = {24, 24};
  e.closingPressLineEnd = false;

  e.legendCol = 1;
  e.boardBackground = 0;
  e.hubLabelBackground = 15;
  e.hubAt = {13, 36};
  e.hubLabel = " TURNWORD ";
  e.roundTitleAt = {13, 63};
  e.promptRow = 21;
  e.phraseRow = 23;
  e.categoryRow = 24;
  e.usedLettersRow = 25;
  e.versionText = "V.15.0S";
  e.versionAt = {25, 74};
  e.noticeBoxCorner = {400, 292};
  e.promptBoxCorner = {0, 292};
  e.boxClearString = "C2U16R248D16L248BE7P2,2";
  e.showsTotalsAtRoundStart = false;
  e.boardFrameShapes = turnwordFrameShapes();

  e.wheelCentre = {320, 175};
  e.wheelDrawing = turnwordWheel(e.wheelCentre);
  e.hubFormat = " $$#####  ";

  e.timeUp = "Time's up! Next Player";
  e.needMoney = "You need at least $250";
  e.soundOnLegend = "[F4]: Sound On     ";
  e.soundOffLegend = "[F4]: Sound Off    ";
  e.missJingle = {{37, 10}};
  e.missJinglePauseSeconds = 0;
  e.missJingleRestTicks = 1;

  e.guessRow = 22;
  e.congratulationsRow = 22;
  e.youHaveWon = " You have won ";
  e.rowsClearedAtWin = {0, -1};
  e.rowsClearedAfterKey = {22, 24};
  e.standingsHeadingAt = {5, 15};
  e.winnerColour = 15;

  e.topTenPaletteSet = 0;
  e.topTenBackground = {0, 0, 639, 349};
  e.topTenPanel = {20, 20, 619, 319};
  e.topTenShadowBelow = {25, 319, 624, 324};
  e.topTenShadowRight = {619, 25, 624, 324};
  e.topTenCloudY = 62;

  e.mainMenuFrame = frame("╔═══════════════════════════════════╗",
                          "║ TURNWORD Editor Main Menu V.15.0S ║",
                          "╚═══════════════════════════════════╝");
  e.addFrame = frame("╔═════════════════════════╗", "║ TURNWORD Editor V.15.0S ║",
                     "╚═════════════════════════╝");
  e.editMenuTitle = cp437("║ TURNWORD EDIT Menu ║");
  e.viewTitle = cp437("║   TURNWORD VIEW    ║");
  e.playOption = "3.  Play TURNWORD";
  e.deleteOption = "4.  Delete a Puzzle";
  e.deletePrompt = "Input The Puzzle # To Delete: ";
  e.deletingSuffix = "...";
  return e;
}

}  // namespace

const Edition& spinwordEdition() {
  static const Edition e = makeSpinword();
  return e;
}

const Edition& turnwordEdition() {
  static const Edition e = makeTurnword();
  return e;
}

const Edition& edition(EditionId id) {
  switch (id) {
    case EditionId::Spinword: break;
    case EditionId::Turnword: return turnwordEdition();
  }
  return spinwordEdition();
}

}  // namespace sw

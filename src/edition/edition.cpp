// SPDX-License-Identifier: MIT
#include "edition/edition.h"

#include "console/cp437.h"
#include "edition/edition_data.h"

namespace sw {

namespace {

// Builds the two edition records that the shared code reads for its texts, places, colours and
// drawings. The Spinword record is filled in first; the Turnword one starts as a copy of it and
// overrides what differs, so a value changed in the first reaches the second unless it is set
// there too. Each record is made once, on first request, and then handed out as a constant
// reference. Frame lines pass through cp437 here, so that each box character takes one byte and
// one screen column.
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
  // No value means that no background is asked for, which is different from asking for colour 0 as
  // Turnword does.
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
  // Uses the centre set just above, so that line must come first.
  e.wheelDrawing = spinwordWheel(e.wheelCentre);
  // Ten characters wide, like hubLabel, so a value printed at hubAt covers the label completely.
  e.hubFormat = "  $#####  ";

  e.timeUp = "Time's up!  Next Player";
  e.needMoney = "  You need at least $250";
  // Both sound legends are 19 characters long, so either one fully overwrites the other at
  // f4LegendAt.
  e.soundOnLegend = " [F4]: Sound On    ";
  e.soundOffLegend = " [F4]: Sound Off   ";
  e.f4LegendAt = {15, 2};
  // Each pair is a frequency and a length in ticks. The six notes last 4.165 ticks together,
  // including the silence of 1 tick.
  e.missJingle = {{1836, 0.055}, {994, 2}, {1836, 0.055}, {0, 1}, {2000, 0.055}, {838, 1}};
  e.missJinglePauseSeconds = 1;
  e.missJingleRestTicks = 0;

  e.guessRow = 24;
  e.congratulationsRow = 25;
  e.youHaveWon = " you have won ";
  // First and last row, both included: 24 to 28 clears five rows.
  e.rowsClearedAtWin = {24, 28};
  e.rowsClearedAfterKey = {24, 28};
  e.standingsHeadingAt = {9, 1};
  e.winnerColour = 12;

  e.topTenPaletteSet = 1;
  e.topTenBackground = {0, 0, 639, 400};
  e.topTenPanel = {20, 20, 619, 360};
  // The two shadow strips follow the panel shifted by 5 pixels right and down: its right edge 619
  // becomes 624 and its bottom 360 becomes 365. Moving the panel means moving both strips.
  e.topTenShadowBelow = {25, 360, 624, 365};
  e.topTenShadowRight = {619, 25, 624, 365};
  e.topTenCloudY = 72;

  // The three lines must have equal length once converted, here 36 columns, so a longer version
  // text needs a wider frame.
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
  // Any field not assigned below keeps Spinword's value, as f4LegendAt does with row 15, column 2.
  // A field added to the first record must be set here too if the editions differ in it.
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

  // Must be replaced before the wheel is drawn up, or the drawing would use Spinword's centre,
  // with y at 216 instead of 175.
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
  // The last row lies below the first, so the range is empty and no row is cleared. It has to be
  // stated, since the copied record holds 24 to 28.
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

  // One column wider than Spinword's frame, because V.15.0S is one character longer than V.1.5S.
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

// The local static is built on the first call, and the reference stays valid until the program
// ends.
const Edition& spinwordEdition() {
  static const Edition e = makeSpinword();
  return e;
}

const Edition& turnwordEdition() {
  static const Edition e = makeTurnword();
  return e;
}

// Any value other than Turnword, even one outside the enumeration, gives the Spinword record, so a
// reference is always returned.
const Edition& edition(EditionId id) {
  switch (id) {
    case EditionId::Spinword: break;
    case EditionId::Turnword: return turnwordEdition();
  }
  return spinwordEdition();
}

}  // namespace sw

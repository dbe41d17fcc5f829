#pragma once
// SPDX-License-Identifier: MIT
// One record per edition: its screen, file name, texts, places, drawings and the behaviours
// in which the two editions differ. The shared code reads every difference between SPINWORD
// and TURNWORD from here, and never asks which edition it runs.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/screen_shape.h"
#include "edition/drawing.h"

namespace sw {

enum class EditionId { Spinword, Turnword };

struct Place {
  int row = 1;
  int col = 1;
};

struct Note {
  double frequencyHz = 0;
  double durationTicks = 0;
};

// Texts are code page 437 bytes (converted once when the record is made).
struct Edition {
  EditionId id = EditionId::Spinword;
  ScreenShape screen;           // the graphics screen the console layer is made with
  std::string name;             // "SPINWORD": also the window's title and the name in reports
  std::string puzzleFileName;   // "SPINWORD.DAT"
  std::string puzzleNotFound;   // "SPINWORD.DAT file not found to run this program."

  // ---- Main line ----
  std::string title;              // "SPINWORD V.1.5S"
  std::string instructionsHeading;  // page 1, row 1
  std::string turnLimitLine;        // page 3, row 16
  Place setupTitle;                 // where the title stands on the set-up screen
  int setupPauseSeconds = 0;            // 3 in SPINWORD, 0 (none) in TURNWORD
  // TURNWORD: the board survives on page 1 between games. The standings and the top ten are
  // written on page 0, and a new game starts its first round on the kept board, with a beep,
  // instead of a new set-up screen and wheel.
  bool keepsBoardPage = false;
  // TURNWORD: the wheel and the board are drawn on page 1 while the set-up screen stays on
  // view on page 0; the board comes into view once its frame is complete.
  bool buildsBoardBehindSetUp = false;
  std::string closingThanks;
  Place closingThanksAt;
  Place closingPressAt;
  bool closingPressLineEnd = false;

  // ---- Board ----
  int legendCol = 0;
  std::optional<int> boardBackground;     // asked for with the board's text colours (TURNWORD 0)
  std::optional<int> hubLabelBackground;  // of the hub label on the frame (TURNWORD 15)
  Place hubAt;           // the hub's text: its label, and the values of a spin
  std::string hubLabel;  // " SPINWORD "
  Place roundTitleAt;
  int promptRow = 0;
  int phraseRow = 0;
  int categoryRow = 0;
  int usedLettersRow = 0;
  std::string versionText;  // "V.1.5S"
  Place versionAt;
  PixelPoint noticeBoxCorner;  // lower-left corner
  PixelPoint promptBoxCorner;
  std::string boxClearString;  // fills a message box with attribute 2
  bool showsTotalsAtRoundStart = false;  // SPINWORD flashes the totals at rounds 2 to 5
  Drawing boardFrameShapes;      // drawn with the board's frame (TURNWORD's legend bar and band)

  // ---- Wheel ----
  PixelPoint wheelCentre;  // also where the hub is filled at the start of a round
  Drawing wheelDrawing;    // the play area, the background sections and the wheel
  std::string hubFormat;   // printUsing format of the hub's dollar values

  // ---- Turns ----
  std::string timeUp;       // "Time's up!  Next Player"
  std::string needMoney;    // "  You need at least $250"
  std::string soundOnLegend;   // shown while the sound is off
  std::string soundOffLegend;  // shown while the sound is on
  Place f4LegendAt;
  std::vector<Note> missJingle;  // a frequency of 0 is a silence asked for as a tone
  int missJinglePauseSeconds = 0;    // pause after the jingle (SPINWORD 1)
  double missJingleRestTicks = 0;    // rest after the jingle (TURNWORD 1)

  // ---- Round end and standings ----
  int guessRow = 0;
  int congratulationsRow = 0;
  std::string youHaveWon;  // " you have won " / " You have won "
  std::pair<int, int> rowsClearedAtWin;    // first, last; {0, -1} for none
  std::pair<int, int> rowsClearedAfterKey;
  Place standingsHeadingAt;
  int winnerColour = 0;

  // ---- Top ten ----
  int topTenPaletteSet = 0;  // put in force as the screen is entered; 0 leaves the palette as it is
  Box topTenBackground;
  Box topTenPanel;
  Box topTenShadowBelow;
  Box topTenShadowRight;
  int topTenCloudY = 0;

  // ---- Editor ----
  std::vector<std::string> mainMenuFrame;  // three lines
  std::vector<std::string> addFrame;
  std::string editMenuTitle;   // middle line of the EDIT menu frame
  std::string viewTitle;       // middle line of the viewer frame
  std::string playOption;      // "3.  Play SPINWORD"
  std::string deleteOption;    // "4.  Delete a puzzle."
  std::string deletePrompt;    // "Input the Puzzle # to Delete:"
  std::string deletingSuffix;  // "" / "..."
};

const Edition& spinwordEdition();
const Edition& turnwordEdition();
const Edition& edition(EditionId id);

}  // namespace sw

#pragma once
// One record per deliverable: its screen profile, file name, texts and places. The shared
// code reads every difference between SPINWORD and TURNWORD from here.

#include <string>
#include <utility>
#include <vector>

#include "console/display_profile.h"

namespace sw {

enum class EditionId { Spinword, Turnword };

struct Place {
  int row;
  int col;
};

struct PixelPoint {
  int x;
  int y;
};

struct Note {
  double frequency_hz;
  double duration_ticks;
};

struct Box {
  int x1, y1, x2, y2;
};

// Texts are code page 437 bytes (converted once when the record is made).
struct Edition {
  EditionId id;
  const DisplayProfile* profile;
  std::string name;             // "SPINWORD"
  std::string puzzleFileName;   // "SPINWORD.DAT"
  std::string puzzleNotFound;   // "SPINWORD.DAT file not found to run this program."

  // ---- Main line ----
  std::string title;              // "SPINWORD V.1.5S"
  std::string instructionsHeading;  // page 1, row 1
  std::string turnLimitLine;        // page 3, row 16
  Place setupTitle;                 // where the title stands on the set-up screen
  int setupPauseSeconds;            // 3 in SPINWORD, 0 (none) in TURNWORD
  bool keepsBoardPage;              // TURNWORD: the board survives on page 1 between games
  std::string closingThanks;
  Place closingThanksAt;
  Place closingPressAt;
  bool closingPressLineEnd;

  // ---- Board ----
  int legendCol;
  Place hubLabelAt;
  std::string hubLabel;  // " SPINWORD "
  Place roundTitleAt;
  int promptRow;
  int phraseRow;
  int categoryRow;
  int usedLettersRow;
  std::string versionText;  // "V.1.5S"
  Place versionAt;
  PixelPoint noticeBoxCorner;  // lower-left corner
  PixelPoint promptBoxCorner;
  std::string boxClearString;  // fills a message box with attribute 2
  PixelPoint hubFillPoint;
  bool showsTotalsAtRoundStart;  // SPINWORD flashes the totals at rounds 2 to 5
  std::string hubFormat;         // printUsing format of the hub's dollar values

  // ---- Turns ----
  std::string timeUp;       // "Time's up!  Next Player"
  std::string needMoney;    // "  You need at least $250"
  std::string soundOnLegend;   // shown while the sound is off
  std::string soundOffLegend;  // shown while the sound is on
  Place f4LegendAt;
  std::vector<Note> missJingle;  // a frequency of 0 is a silence asked for as a tone
  int missJinglePauseSeconds;    // pause after the jingle (SPINWORD 1)
  double missJingleRestTicks;    // rest after the jingle (TURNWORD 1)

  // ---- Round end and standings ----
  int guessRow;
  int congratulationsRow;
  std::string youHaveWon;  // " you have won " / " You have won "
  std::pair<int, int> rowsClearedAtWin;    // first, last; {0, -1} for none
  std::pair<int, int> rowsClearedAfterKey;
  Place standingsHeadingAt;
  int winnerColour;

  // ---- Top ten ----
  Box topTenBackground;
  Box topTenPanel;
  Box topTenShadowBelow;
  Box topTenShadowRight;
  int topTenCloudY;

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

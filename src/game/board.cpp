// SPDX-License-Identifier: MIT
// The board: its fixed frame, the start of a round, the pick of an unplayed puzzle, the hidden
// phrase with its category, the score panels and the two message boxes.
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/display.h"
#include "files/fixed_field.h"
#include "files/played_puzzles.h"
#include "game/game.h"
#include "game/run_drawing.h"
#include "game/spoken_play.h"

namespace sw {

namespace {

constexpr int kNameRow = 2;
constexpr int kMoneyRow = 3;
constexpr int kMarkerRow = 4;
constexpr int kLegendFirstRow = 12;
constexpr std::size_t kCellWidth = 10;
// The most of a name the panels show: centred, 20 characters stay clear of the next panel.
constexpr std::size_t kNameShownMax = 20;
constexpr std::string_view kMoneyFormat = "$$######";
constexpr std::array<std::string_view, 5> kLegend = {
    " [F1]: Spin Wheel   ", " [F2]: Buy a Vowel  ", " [F3]: Guess Answer?",
    " [F4]: Toggle Sound ", " [F5]: Quit         ",
};
constexpr char kHiddenCell = '\xB1';
// The phrase row holds 80 columns: a phrase of 40 cells starts where one of 39 does.
constexpr int kLongestPlacedPhrase = 39;

int panelCol(int p) { return 22 * p - 8; }
int moneyCol(int p) { return 22 * p - 7; }

// The board's text colour, with the edition's background asked for with it.
void boardColour(Display& d, const Edition& e, int fg) { d.setColor(fg, e.boardBackground); }

// The two columns a phrase character shows as while hidden, or before it is ever hidden.
std::string_view cellForm(char c) {
  switch (c) {
    case '\'': return "' ";
    case '-': return "- ";
    case '.': return ". ";
    case '&': return "& ";
    case ' ': return "  ";
    default: return "\xB1 ";
  }
}

}  // namespace

void Game::drawBoardFrame() {
  boardColour(d_, e_, 14);
  for (int p = 1; p <= kMaxPlayers; ++p) {
    d_.locate(kNameRow, panelCol(p));
    d_.print(" Player " + std::to_string(p) + " ", true);
    d_.locate(kMoneyRow, panelCol(p));
    d_.print(std::string(kCellWidth, ' '), true);
  }
  for (int p = 1; p <= kMaxPlayers; ++p) {
    d_.locate(kMoneyRow, moneyCol(p));
    d_.printUsing(kMoneyFormat, 0);
  }
  d_.setColor(14, e_.hubLabelBackground);
  d_.locate(e_.hubAt.row, e_.hubAt.col);
  d_.print(e_.hubLabel, true);
  if (e_.buildsBoardBehindSetUp) {
    d_.graphicsMode(1, 1);  // the frame is complete: the board comes into view
    boardColour(d_, e_, 14);
  }
  for (std::size_t i = 0; i < kLegend.size(); ++i) {
    d_.locate(kLegendFirstRow + static_cast<int>(i), e_.legendCol);
    d_.print(kLegend[i], true);
  }
  runDrawing(d_, e_.boardFrameShapes);
  d_.locate(e_.versionAt.row, e_.versionAt.col);
  d_.print(e_.versionText, false);
  d_.setPaletteSet(1);
}

Step Game::startRound() {
  s_.usedLetters.clear();
  notes_ = TableNotes{};
  computer_keys_.clear();
  clearNoticeBox();
  for (int p = 1; p <= s_.playerCount; ++p) s_.player(p).roundMoney = 0;
  d_.paint(e_.wheelCentre.x, e_.wheelCentre.y, 2, 2);
  boardColour(d_, e_, 14);
  d_.locate(e_.hubAt.row, e_.hubAt.col);
  d_.print(e_.hubLabel, true);

  d_.locate(e_.roundTitleAt.row, e_.roundTitleAt.col);
  d_.print(" Round " + numberText(s_.round), false);
  for (int p = 1; p <= kMaxPlayers; ++p) printMarker(p);
  d_.locate(e_.usedLettersRow, 1);
  d_.print("Used Letters:" + std::string(46, ' '), false);
  d_.setColor(14);
  d_.forceCapsLock();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    d_.locate(e_.usedLettersRow, usedLetterColumn(letter));
    d_.print(std::string(1, letter), false);
  }

  pickPuzzle();
  drawBoard();

  if (s_.round != 1) {
    for (int p = 1; p <= s_.playerCount; ++p) {
      d_.locate(kMoneyRow, moneyCol(p));
      if (s_.soundOn) d_.bell();
      // Shown for the moment of the beep; the round money of the first turn menu replaces it.
      if (e_.showsTotalsAtRoundStart) d_.printUsing(kMoneyFormat, s_.player(p).total);
    }
  }
  d_.say(SpeechKind::Round, roundStartMessage(s_));
  return Step::TurnMenu;
}

void Game::pickPuzzle() {
  const int count = puzzles_.count();
  if (count <= 0) {
    // The game start refuses an empty file; should it shrink to nothing, the round shows an
    // empty board rather than a record of zero bytes.
    s_.category.clear();
    s_.phrase.clear();
    return;
  }
  std::vector<bool> played(static_cast<std::size_t>(count) + 1, false);
  int played_count = 0;
  for (const std::int16_t r : s_.usedPuzzles) {
    if (r >= 1 && r <= count && !played[static_cast<std::size_t>(r)]) {
      played[static_cast<std::size_t>(r)] = true;
      ++played_count;
    }
  }
  int avoid = 0;
  if (played_count >= count) {
    // Every puzzle has been played: the list starts over, though not with the one just shown.
    if (count > 1 && !s_.usedPuzzles.empty()) avoid = s_.usedPuzzles.back();
    s_.usedPuzzles.clear();
    played.assign(played.size(), false);
  }
  int r = 0;
  do {
    r = static_cast<int>(d_.random() * count) + 1;
    if (r > count) r = count;  // a draw of u very close to 1
  } while (played[static_cast<std::size_t>(r)] || r == avoid);

  const PuzzleRecord record = puzzles_.read(r);
  s_.usedPuzzles.push_back(static_cast<std::int16_t>(r));
  // Kept for the next run's games, with the puzzle just drawn.
  if (remember_puzzles_) writePlayedPuzzles(playedPuzzlesPath(puzzles_.path()), s_.usedPuzzles);
  s_.category = trimRight(record.category);
  d_.forceCapsLock();
  s_.phrase = trimRight(record.phrase);
}

void Game::drawBoard() {
  const int category_length = static_cast<int>(s_.category.size());
  d_.locate(e_.categoryRow, 40 - category_length / 2);
  d_.print(s_.category, false);

  s_.hiddenConsonants = 0;
  s_.hiddenVowels = 0;
  const int length = static_cast<int>(s_.phrase.size());
  d_.locate(e_.phraseRow, phraseColumn(1, length));
  for (const char c : s_.phrase) {
    const std::string_view form = cellForm(c);
    d_.print(form, false);
    if (form[0] != kHiddenCell) continue;
    if (isVowel(c)) {
      ++s_.hiddenVowels;
    } else {
      ++s_.hiddenConsonants;
    }
  }
}

void Game::drawNameRow() {
  for (int p = 1; p <= kMaxPlayers; ++p) {
    boardColour(d_, e_, p == s_.currentPlayer ? 14 : 15);
    d_.locate(kNameRow, panelCol(p));
    d_.print(std::string(kCellWidth, ' '), false);
    const std::string_view name = std::string_view(s_.player(p).name).substr(0, kNameShownMax);
    d_.locate(kNameRow, panelCol(p) + 5 - static_cast<int>(name.size()) / 2);
    d_.print(name, false);
  }
  boardColour(d_, e_, 14);
}

void Game::drawMoneyRow() {
  for (int p = 1; p <= s_.playerCount; ++p) {
    d_.locate(kMoneyRow, moneyCol(p));
    d_.printUsing(kMoneyFormat, s_.player(p).roundMoney);
  }
}

void Game::clearPromptBox() {
  d_.placePen(e_.promptBoxCorner.x, e_.promptBoxCorner.y);
  d_.draw(e_.boxClearString);
}

void Game::clearNoticeBox() {
  d_.placePen(e_.noticeBoxCorner.x, e_.noticeBoxCorner.y);
  d_.draw(e_.boxClearString);
}

void Game::printMarker(int p) {
  const int spins = s_.player(p).freeSpins;
  d_.locate(kMarkerRow, panelCol(p));
  if (spins != 0) {
    d_.print(std::to_string(std::abs(spins) % 10) + "FREE SPIN", false);
  } else {
    d_.print(std::string(kCellWidth, ' '), false);
  }
}

int Game::phraseColumn(int k, int length) {
  const int placed = length > kLongestPlacedPhrase ? kLongestPlacedPhrase : length;
  return 2 * k + 38 - placed;
}

}  // namespace sw

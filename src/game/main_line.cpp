// SPDX-License-Identifier: MIT
// The main line of a run: the opening questions, the instructions, the way into the editor and
// back, the players and their names, the function keys, the set-up of a game and its start
// flash, a new game on request, and the closing screen.
#include <array>
#include <string>
#include <string_view>

#include "console/display.h"
#include "editor/editor.h"
#include "files/played_puzzles.h"
#include "game/game.h"
#include "game/spoken_play.h"

namespace sw {

namespace {

constexpr int kQuestionRow = 8;
constexpr int kMarkerRow = 4;
constexpr int kFlashRounds = 6;
constexpr std::array<int, 5> kFlashSets = {2, 3, 4, 5, 1};
// Each palette change of the start flash is held this long, so the flash is seen on any
// machine rather than passing in an instant.
constexpr double kFlashStepSeconds = 0.05;
constexpr int kRestartBlankFirstRow = 22;
constexpr int kRestartBlankLastRow = 24;
constexpr std::size_t kRestartBlankWidth = 79;
constexpr std::string_view kPressAnyKey = "Press Any Key to Continue...";
// What an empty puzzle file gets instead of a game (no record can be a phrase).
constexpr std::string_view kNoPuzzles = " holds no puzzles.";
constexpr std::string_view kAddPuzzlesHint =
    "Add puzzles with the puzzle editor: answer Y when asked to edit.";

struct InstructionPage {
  int firstRow = 1;
  std::array<std::string_view, 20> lines{};
  int lineCount = 0;
};

// Page 1 begins with the edition's heading; page 3 has the edition's turn-limit line at 12.
const std::array<InstructionPage, 3>& instructionPages() {
  static const std::array<InstructionPage, 3> pages = {{
      {1,
       {"",  // the heading
        "",
        "     For those not familiar with the game, this is",
        "essentially the same as that old school time favorite,",
        "HANGMAN.  A brief description of the rules follow:",
        "     The goal of the game is to guess a phrase which is",
        "depicted by blanks for each character in the phrase.  The",
        "phrase description is presented under the puzzle for a hint.",
        "The contestant or PLAYER must 1) spin the wheel to guess a",
        "consonant, [F1], 2) Buy a vowel for $250, [F2], or 3) Guess",
        "the puzzle, [F3].  When you spin the wheel and correctly identify",
        "a consonant in the puzzle, your score is increased by the value",
        "on the wheel times the number of times that consonant appears in",
        "the puzzle phrase, and your turn continues by spinning, etc.",
        "If the consonant does not appear, or you guess a letter which",
        "has already been used, the play continues with the next",
        "contestant.",
        "",
        "Press any key to continue..."},
       19},
      {5,
       {"     When you buy a vowel, you pay only $250 no matter how many",
        "times the vowel appears (including none).  You may not buy a",
        "vowel if you don't have at least $250- no credit!  As with",
        "consonants, if the vowel you guess does not appear, the play",
        "continues with the next contestant.",
        "     There are five rounds in the game, with increasing",
        "values on the Wheel for later rounds.  Rounds 1 and 2 have a",
        "space on the Wheel marked 'FREE'.  You collect a FREE SPIN",
        "marker which you can use later to maintain control of the Wheel",
        "if the letter or vowel you guess does not appear, or if the",
        "Wheel ends up on LOSE TURN.  BANKRUPT causes the player to",
        " lose all his money.",
        "     Rounds 3,4 and 5 are made more difficult by having two",
        "BANKRUPT positions on the Wheel, but no FREE SPIN.",
        "",
        "Press any key to continue..."},
       16},
      {5,
       {"     If at any time during your turn, you think that you can",
        "guess the puzzle, press [F3] and guess.  Type carefully, as",
        "spelling counts!  The hidden puzzle has spaces between words",
        "for clarity, but you do not add these extra spaces during",
        "your guess.  An incorrect guess causes control of the Wheel",
        "to be passed to the next player.  A correct guess causes all",
        "players scores to be cleared for the next round.  The player",
        "with the highest total after five rounds wins the game.",
        "     For convenience, [F4] toggles the sound on or off.  If",
        "the prompt is 'Sound on', this means that pressing [F4] will",
        "turn the sound back on.  Similarly for 'Sound off'...",
        "",  // the turn-limit line
        "",
        "Have Fun!!",
        "",
        "Press any key to start the game..."},
       16},
  }};
  return pages;
}

constexpr int kHeadingLine = 0;      // of page 1
constexpr int kTurnLimitLine = 11;   // of page 3

void printTitleLines(Display& d, const Edition& e) {
  d.locate(2, 1, true);
  d.print(e.title, true);
  d.print("for IBM PC/XT/AT and Compatibles ", true);
  d.print("", true);
}

void askQuestion(Display& d, std::string_view question) {
  d.locate(kQuestionRow, 1, true);
  d.print(question, false);
}

// Only the capital letters count; with Caps Lock held on they are what the letter keys give.
bool yesOrNo(Display& d) {
  for (;;) {
    const std::string key = d.waitKey();
    if (key == "Y") return true;
    if (key == "N") return false;
  }
}

}  // namespace

void Game::startUp() {
  s_ = GameState{};
  d_.textMode();
  d_.setColor(7, 1);
  d_.clear();
  printTitleLines(d_, e_);
  d_.saveKeyLocks();
  d_.forceCapsLock();
}

void Game::showTitleHeader() {
  d_.clear();
  printTitleLines(d_, e_);
}

Step Game::askInstructions() {
  askQuestion(d_, "Do you want instructions (Y/N) ?");
  if (!yesOrNo(d_)) return Step::AskEditPuzzles;
  d_.print("Y", true);
  return Step::ShowInstructions;
}

Step Game::showInstructions() {
  const auto& pages = instructionPages();
  const std::string limit_line = turnLimitLine(e_.turnLimitLine, letter_limit_);
  for (std::size_t page = 0; page < pages.size(); ++page) {
    const InstructionPage& text = pages[page];
    d_.clear();
    if (text.firstRow != 1) d_.locate(text.firstRow, 1);
    for (int i = 0; i < text.lineCount; ++i) {
      std::string_view line = text.lines[static_cast<std::size_t>(i)];
      if (page == 0 && i == kHeadingLine) line = e_.instructionsHeading;
      if (page == 2 && i == kTurnLimitLine) line = limit_line;
      d_.print(line, i + 1 < text.lineCount);
    }
    d_.waitKey();
  }
  d_.clear();
  return Step::AskEditPuzzles;
}

Step Game::askEditPuzzles() {
  showTitleHeader();
  askQuestion(d_, "Do you want to edit the puzzles ?");
  if (!yesOrNo(d_)) return Step::AskPlayerCount;
  d_.print("Y", true);
  return Step::Editor;
}

Step Game::runEditor() {
  return runPuzzleEditor(d_, e_, puzzles_) == EditorExit::Play ? Step::AskPlayerCount : exitWith(0);
}

Step Game::askPlayerCount() {
  showTitleHeader();
  askQuestion(d_, "How many players are there (1-3) ?");
  const std::string key = d_.waitKey();
  if (key.size() != 1 || key[0] < '1' || key[0] > '3') return Step::AskPlayerCount;
  s_.playerCount = static_cast<std::int16_t>(key[0] - '0');
  d_.printNumber(s_.playerCount, true);
  return Step::AskPlayerNames;
}

Step Game::askPlayerNames() {
  for (Player& p : s_.players) {
    p.name = std::string(10, ' ');
    p.total = 0;
  }
  const double seed = d_.seconds();
  d_.seedRandom(seed);
  // The wheel's value tables are fixed data, and function keys type nothing in line entry.
  d_.print("", true);
  for (int p = 1; p <= s_.playerCount; ++p) {
    if (computerSeat(p)) continue;  // a computer's seat has its name already
    d_.print("", true);
    d_.print("Player" + numberText(p) + "what is your name ", false);
    s_.player(p).name = d_.promptText("");
  }
  nameComputerSeats(seed);
  s_.currentPlayer = 1;
  s_.round = 1;
  s_.usedPuzzles.clear();
  return Step::BindFunctionKeys;
}

Step Game::bindFunctionKeys() {
  // F1, F2, F3 and F5 disarm all five keys first, so no later key event acts, and leave
  // their step as the turn menu's choice; F4 returns into the menu's wait.
  const auto choose = [this](Step step) {
    return [this, step] {
      disarmMenuKeys();
      chosen_ = step;
    };
  };
  d_.onKey(KeyEvent::F1, choose(Step::SpinAction));
  d_.onKey(KeyEvent::F2, choose(Step::BuyVowelAction));
  d_.onKey(KeyEvent::F3, choose(Step::GuessAction));
  d_.onKey(KeyEvent::F5, choose(Step::ShowStandings));
  d_.onKey(KeyEvent::F4, [this] { soundToggleAction(); });
  return Step::StartGame;
}

Step Game::startGame() {
  // The set-up screen.
  d_.graphicsMode(0, 0);
  // A new game in SPINWORD comes here from the graphics mode with the board's palette set 1
  // in force; the set-up screen is a fresh mode set and shows in the default palette.
  if (d_.paletteSetInForce() != 0) d_.resetPalette();
  d_.clear();
  d_.setColor(6);
  d_.locate(6, 33);
  d_.print("Setting up...", false);
  d_.locate(e_.setupTitle.row, e_.setupTitle.col);
  d_.print(e_.title, true);
  d_.say(SpeechKind::Notice, "Setting up...");
  if (e_.setupPauseSeconds > 0) d_.pause(e_.setupPauseSeconds);

  if (!puzzles_.open(PuzzleFileMode::Game)) {
    d_.textMode();
    d_.print("", true);
    d_.print(e_.puzzleNotFound, true);
    return exitWith(1);
  }
  if (puzzles_.count() <= 0) {
    // No record could be a phrase: the game cannot start, and the file is left as it is.
    puzzles_.close();
    d_.textMode();
    d_.print("", true);
    d_.print(e_.puzzleFileName + std::string(kNoPuzzles), true);
    d_.print(kAddPuzzlesHint, true);
    return exitWith(1);
  }
  // The puzzles of earlier games stay used until every other one was played.
  if (remember_puzzles_) s_.usedPuzzles = readPlayedPuzzles(playedPuzzlesPath(puzzles_.path()), puzzles_.count());

  if (e_.buildsBoardBehindSetUp) {
    // The wheel and the board are drawn on page 1 while the set-up screen stays shown.
    d_.graphicsMode(1, 0);
    d_.setColor(2, 0);
  } else {
    d_.graphicsMode();
  }
  d_.clear();
  d_.setPaletteSet(1);
  wheel_.draw();
  drawBoardFrame();

  // Calmer, the flash shows its final colours at once and keeps its clicks and pace.
  if (reduce_flashing_) d_.setPaletteSet(kFlashSets.back());
  for (int i = 0; i < kFlashRounds; ++i) {
    for (const int set : kFlashSets) {
      if (!reduce_flashing_) d_.setPaletteSet(set);
      if (s_.soundOn) d_.click();
      d_.pace(kFlashStepSeconds);
    }
  }
  if (s_.soundOn) d_.bell();
  return Step::StartRound;
}

Step Game::restartGame() {
  const bool kept_board = e_.keepsBoardPage;
  d_.graphicsMode(0, d_.shownPage());
  for (int p = 1; p <= s_.playerCount; ++p) {
    Player& player = s_.player(p);
    player.total = 0;
    player.freeSpins = 0;
    d_.locate(kMarkerRow, 22 * p - 8);
    d_.print(std::string(10, ' '), false);
  }
  s_.round = 1;
  s_.currentPlayer = 1;
  if (!kept_board) puzzles_.close();
  if (kept_board) d_.graphicsMode(1, 1);  // the board of the last game shows again
  d_.setPaletteSet(1);
  for (int row = kRestartBlankFirstRow; row <= kRestartBlankLastRow; ++row) {
    d_.locate(row, 1);
    d_.print(std::string(kRestartBlankWidth, ' '), false);
  }
  if (!kept_board) return Step::StartGame;  // a new set-up screen and wheel
  d_.bell();  // heard whether or not the sound is on
  return Step::StartRound;
}

Step Game::closingScreen() {
  d_.clear();
  d_.textMode();
  d_.setColor(7, 1);
  d_.clear();
  d_.locate(e_.closingThanksAt.row, e_.closingThanksAt.col);
  d_.print(e_.closingThanks, true);
  d_.locate(e_.closingPressAt.row, e_.closingPressAt.col);
  d_.print(kPressAnyKey, e_.closingPressLineEnd);
  d_.waitKey();
  d_.resetPalette();
  d_.clear();
  d_.restoreKeyLocks();
  return exitWith(0);
}

}  // namespace sw

// SPDX-License-Identifier: MIT
// Solving and the end of a game: the typed guess, the prize of a won round, the standings
// with the winner and the top-ten list, and the play-again question.
#include <string>

#include "console/display.h"
#include "game/game.h"
#include "game/spoken_play.h"
#include "game/top_ten_screen.h"

namespace sw {

namespace {

constexpr float kMinimumPrize = 200;
// The guess is shown centred with a blank after it; 78 characters start at column 1.
constexpr std::size_t kMaxGuessLength = 78;
const std::string kBlankRow(79, ' ');
// How long the end of a round and the standings stay when only computers play.
constexpr int kWatchedRoundPauseSeconds = 2;
constexpr int kWatchedStandingsPauseSeconds = 4;

void blankRows(Display& d, std::pair<int, int> rows) {
  for (int r = rows.first; r <= rows.second; ++r) {
    d.locate(r, 1);
    d.print(kBlankRow, false);
  }
}

}  // namespace

Step Game::guessAction() {
  disarmMenuKeys();
  s_.guess.clear();
  d_.locate(e_.promptRow, 1);
  d_.print("What is your guess ? ", false);
  d_.say(SpeechKind::Prompt, "What is your guess ?");
  if (computerSeat(s_.currentPlayer)) planGuess();

  for (;;) {
    const std::string key = waitSeatKey();
    if (key.size() != 1) continue;  // extended keys type nothing
    const char c = key[0];
    if (c == keychar::Enter) break;
    if (c == keychar::Backspace) {
      if (!s_.guess.empty()) s_.guess.pop_back();
      d_.say(SpeechKind::Echo, s_.guess.empty() ? "Nothing typed" : s_.guess);
      d_.locate(e_.guessRow, 1);
      d_.print(kBlankRow, false);
    } else {
      // A full row takes nothing more until Backspace makes room.
      if (s_.guess.size() >= kMaxGuessLength) continue;
      s_.guess += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
      d_.say(SpeechKind::Echo, s_.guess.back() == ' ' ? "blank" : std::string(1, s_.guess.back()));
    }
    const int length = static_cast<int>(s_.guess.size());
    d_.locate(e_.guessRow, 40 - length / 2);
    d_.print(s_.guess + " ", false);
  }

  if (s_.guess == s_.phrase) return Step::RoundWon;
  notes_.wrongGuesses.push_back(s_.guess);
  d_.locate(e_.guessRow, 1);
  d_.print(kBlankRow, false);
  d_.locate(e_.promptRow, 1);
  d_.print("Sorry, that's not it.", true);
  d_.say(SpeechKind::Notice, "Sorry, that's not it.");
  d_.pause(1);
  return Step::MissTurn;
}

Step Game::roundWon() {
  Player& winner = s_.current();
  if (winner.roundMoney < kMinimumPrize) winner.roundMoney = kMinimumPrize;
  winner.total += winner.roundMoney;

  blankRows(d_, e_.rowsClearedAtWin);
  if (s_.soundOn) {
    for (int i = 0; i < 3; ++i) {
      d_.bell();
      d_.rest(2);
    }
  }
  // Separate items: each one that does not fit in the rest of the row starts on the next row,
  // so after a long name the words that follow move to the next row whole.
  d_.locate(e_.congratulationsRow, 1);
  d_.setColor(14);
  d_.print("Congratulations!! ", false);
  d_.print(winner.name, false);
  d_.print(e_.youHaveWon, false);
  d_.setColor(11);
  d_.print("$", false);
  d_.printNumber(winner.roundMoney, false);
  d_.print(std::string(30, ' '), false);
  d_.setColor(14);
  clearPromptBox();
  clearNoticeBox();
  d_.print("Strike any key to continue..." + std::string(50, ' '), true);
  d_.print(kBlankRow, false);

  d_.say(SpeechKind::RoundEnd, roundWonMessage(s_, e_.youHaveWon));
  ++s_.round;
  // A person ends this wait; in a game only computers play, they do after a short pause.
  if (watchedGame()) planAnyKey(kWatchedRoundPauseSeconds);
  waitSeatKey();
  if (s_.round > kRoundsPerGame) return Step::ShowStandings;

  const int next = s_.round % s_.playerCount;
  s_.currentPlayer = static_cast<std::int16_t>(next == 0 ? s_.playerCount : next);
  blankRows(d_, e_.rowsClearedAfterKey);
  return Step::StartRound;
}

Step Game::showStandings() {
  disarmMenuKeys();
  --s_.round;  // the rounds completed; a round left by F5 counts for nobody
  if (e_.keepsBoardPage) {
    // Build the standings on page 0 while the board stays on view.
    d_.graphicsMode(0, 1);
    d_.setPaletteSet(1);
  }
  d_.clear();
  d_.locate(e_.standingsHeadingAt.row, e_.standingsHeadingAt.col);
  d_.print("After ", false);
  d_.printNumber(s_.round, false);
  d_.print(" rounds the standings are:", true);

  s_.leader = 1;
  for (int p = 2; p <= s_.playerCount; ++p) {
    if (s_.player(p).total > s_.player(s_.leader).total) s_.leader = static_cast<std::int16_t>(p);
  }
  for (int p = 1; p <= s_.playerCount; ++p) {
    const int col = 15 * p - 14;
    d_.setColor(14);
    d_.locate(12, col);
    d_.print(s_.player(p).name, true);
    if (p == s_.leader) d_.setColor(11);
    d_.locate(13, col);
    d_.printUsing("$$######", s_.player(p).total);
    d_.print("", true);
  }
  if (e_.keepsBoardPage) d_.graphicsMode(0, 0);

  const Player& leader = s_.player(s_.leader);
  d_.locate(16, 1);
  d_.setColor(e_.winnerColour);
  d_.print(leader.name, false);
  d_.print(" Wins!!!", true);
  d_.setColor(7);
  d_.locate(23, 30);
  d_.print("PRESS ANY KEY TO CONTINUE", false);
  d_.say(SpeechKind::Standings, standingsMessage(s_));
  if (watchedGame()) planAnyKey(kWatchedStandingsPauseSeconds);
  waitSeatKey();

  // The top ten holds people: a computer's win is shown, never entered.
  TopTenList(d_, e_, dir_).enterAndShow(leader.name, leader.total, !computerSeat(s_.leader));
  return Step::PlayAgainPrompt;
}

Step Game::playAgainPrompt() {
  d_.locate(25, 26, true);
  d_.print("     Play again (y/n) ?     ", false);
  d_.say(SpeechKind::Prompt, "Play again (y/n) ?");
  computer_keys_.clear();  // always a person's answer
  for (;;) {
    const std::string key = d_.waitKey();
    if (key == "Y" || key == "y") return Step::RestartGame;
    if (key == "N" || key == "n") return Step::ClosingScreen;
  }
}

}  // namespace sw

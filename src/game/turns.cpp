// SPDX-License-Identifier: MIT
// The turn engine: the turn menu and its actions, the timed letter prompt with its checks,
// the reveal and the scoring, a miss, the free-spin question and the next player.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "console/display.h"
#include "game/game.h"
#include "game/spoken_play.h"

namespace sw {

namespace {

constexpr std::array<KeyEvent, 5> kMenuKeys = {KeyEvent::F1, KeyEvent::F2, KeyEvent::F3,
                                               KeyEvent::F4, KeyEvent::F5};
constexpr double kSecondsPerDay = 86400;
constexpr float kVowelPrice = 250;
constexpr std::string_view kNoMoreConsonants = "There are NO MORE CONSONANTS!";
constexpr int kNoticeCol = 51;

// The time of day starts again at 0 at midnight, so the elapsed time is taken modulo a day:
// a prompt opened just before midnight still runs out 15 seconds later.
double secondsBetween(double start_s, double now_s) {
  double elapsed = std::fmod(now_s - start_s, kSecondsPerDay);
  if (elapsed < 0) elapsed += kSecondsPerDay;
  return elapsed;
}

}  // namespace

Step Game::turnMenu() {
  drawNameRow();
  drawMoneyRow();
  s_.buyingVowel = false;
  clearPromptBox();
  if (s_.hiddenVowels == 0 && s_.hiddenConsonants == 0) return Step::RoundWon;
  chosen_.reset();
  for (KeyEvent k : kMenuKeys) d_.armKey(k);
  d_.say(SpeechKind::Turn, turnMessage(s_));
  if (!menu_told_) d_.say(SpeechKind::Menu, menuMessage());
  menu_told_ = true;
  // Key events run at the step boundaries of this wait: a read, or the end of a tone. F4's
  // leaves nothing chosen and the wait goes on; a choice ends it at once.
  while (!chosen_) {
    if (computerSeat(s_.currentPlayer) && computer_keys_.empty()) planTurnMenu();
    const std::string key = readSeatKey();
    if (key.empty()) continue;
    d_.say(SpeechKind::Menu, menuMessage());  // a key the menu does not take asks for it
    if (s_.soundOn) {
      d_.tone(523, 6);
      if (!chosen_) d_.rest(1);
    }
  }
  return *chosen_;
}

void Game::disarmMenuKeys() {
  for (KeyEvent k : kMenuKeys) d_.disarmKey(k);
}

Step Game::spinAction() {
  disarmMenuKeys();
  if (s_.hiddenConsonants == 0) return noMoreConsonants();
  s_.landedValue = wheel_.spin(s_.round, s_.soundOn);
  d_.say(SpeechKind::Wheel, wheelMessage(s_.landedValue));
  if (s_.landedValue >= 2) return Step::AskLetter;

  Player& player = s_.current();
  if (s_.landedValue == slot::Bankrupt) player.roundMoney = 0;
  if (s_.soundOn) d_.tone(70, 6);
  if (s_.landedValue == slot::FreeSpin) {
    ++player.freeSpins;
    printMarker(s_.currentPlayer);
    return Step::TurnMenu;
  }
  // LOSE TURN or BANKRUPT: a marker saves the turn without the miss jingle.
  return player.freeSpins > 0 ? Step::OfferFreeSpin : Step::MissTurn;
}

Step Game::buyVowelAction() {
  disarmMenuKeys();
  s_.landedValue = 0;
  if (s_.hiddenVowels == 0 || s_.current().roundMoney < kVowelPrice) {
    // Refusals: the check is made before anything is charged.
    const bool none_left = s_.hiddenVowels == 0;
    if (none_left) notes_.allVowelsBought = true;
    d_.locate(e_.promptRow, 1);
    d_.print(none_left ? "All the vowels have been bought" : e_.needMoney, false);
    d_.say(SpeechKind::Notice, none_left ? "All the vowels have been bought" : e_.needMoney);
    d_.pause(none_left ? 2 : 1);
    if (s_.soundOn) {
      d_.rest(15);
      d_.rest(1);
    }
    return Step::TurnMenu;
  }
  s_.current().roundMoney -= kVowelPrice;
  s_.buyingVowel = true;
  return Step::AskLetter;
}

void Game::soundToggleAction() {
  s_.soundOn = !s_.soundOn;
  d_.locate(e_.f4LegendAt.row, e_.f4LegendAt.col);
  // The legend names what the next press of F4 will do.
  d_.print(s_.soundOn ? e_.soundOffLegend : e_.soundOnLegend, true);
  d_.say(SpeechKind::Notice, s_.soundOn ? "Sound is on" : "Sound is off");
}

Step Game::askLetter() {
  const double start_s = d_.seconds();
  d_.locate(e_.promptRow, 1);
  d_.print("What letter please ?", false);
  d_.say(SpeechKind::Prompt, "What letter please ?");
  if (computerSeat(s_.currentPlayer)) planLetter();

  char letter = 0;
  for (;;) {
    d_.forceCapsLock();
    const std::string key = letter_limit_ ? readSeatKey(*letter_limit_ - secondsBetween(start_s, d_.seconds()))
                                          : readSeatKey();
    if (letter_limit_ && secondsBetween(start_s, d_.seconds()) >= *letter_limit_) {
      d_.locate(e_.promptRow, 1);
      d_.print(e_.timeUp, true);
      d_.say(SpeechKind::Notice, e_.timeUp);
      d_.bell();
      d_.pause(1);
      clearPromptBox();
      return Step::MissTurn;
    }
    if (key.size() != 1) continue;
    char c = key[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');

    const bool vowel = isVowel(c);
    if (s_.landedValue >= 2 && vowel) {
      d_.bell();
      d_.locate(e_.promptRow, 1);
      d_.print("You must BUY vowels!!!", false);
      d_.say(SpeechKind::Notice, "You must BUY vowels!!!");
      d_.bell();
      d_.pause(1);
      clearPromptBox();
      return Step::AskLetter;  // with a new 15 seconds
    }
    if (vowel != s_.buyingVowel) continue;  // the time keeps running
    if (s_.usedLetters.find(c) != std::string::npos) {
      d_.say(SpeechKind::Letter, letterMessage(c, 0, true));
      return Step::MissTurn;
    }
    if (c < 'A' || c > 'Z') continue;
    letter = c;
    break;
  }

  d_.setColor(15);
  d_.locate(e_.usedLettersRow, usedLetterColumn(letter));
  d_.print(std::string(1, letter), false);
  d_.setColor(14);
  clearPromptBox();
  s_.usedLetters += letter;
  d_.say(SpeechKind::Letter,
         letterMessage(letter, static_cast<int>(std::count(s_.phrase.begin(), s_.phrase.end(), letter)), false));

  if (s_.phrase.find(letter) == std::string::npos) return Step::MissTurn;
  const int length = static_cast<int>(s_.phrase.size());
  Player& player = s_.current();
  for (int k = 1; k <= length; ++k) {
    if (s_.phrase[static_cast<std::size_t>(k - 1)] != letter) continue;
    if (s_.buyingVowel) {
      --s_.hiddenVowels;
    } else {
      player.roundMoney += static_cast<float>(s_.landedValue);
      --s_.hiddenConsonants;
    }
    if (s_.soundOn) d_.bell();
    d_.locate(e_.phraseRow, phraseColumn(k, length));
    d_.print(std::string(1, letter), true);
    if (s_.soundOn) d_.rest(1);
  }
  if (s_.buyingVowel || s_.hiddenConsonants > 0) return Step::TurnMenu;
  return noMoreConsonants();
}

Step Game::noMoreConsonants() {
  d_.locate(e_.promptRow, kNoticeCol);
  d_.print(kNoMoreConsonants, false);
  notes_.noMoreConsonants = true;  // it stands on the board until the round ends
  d_.say(SpeechKind::Notice, kNoMoreConsonants);
  d_.pause(1);
  if (s_.soundOn) {
    d_.rest(15);
    d_.rest(1);
  }
  return Step::TurnMenu;
}

Step Game::missTurn() {
  if (s_.soundOn) {
    for (const Note& note : e_.missJingle) d_.tone(note.frequencyHz, note.durationTicks);
    if (e_.missJinglePauseSeconds > 0) d_.pause(e_.missJinglePauseSeconds);
    if (e_.missJingleRestTicks > 0) d_.rest(e_.missJingleRestTicks);
  }
  return s_.current().freeSpins != 0 ? Step::OfferFreeSpin : Step::PassTurn;
}

Step Game::offerFreeSpin() {
  d_.locate(e_.promptRow, 1);
  d_.print("Use FREE SPIN ?(Y/N)", false);
  d_.say(SpeechKind::Prompt, "Use FREE SPIN ? (Y/N)");
  if (computerSeat(s_.currentPlayer)) planFreeSpin();
  for (;;) {
    const std::string key = waitSeatKey();
    if (key == "N" || key == "n") return Step::PassTurn;
    if (key == "Y" || key == "y") {
      --s_.current().freeSpins;
      printMarker(s_.currentPlayer);
      return Step::TurnMenu;
    }
  }
}

Step Game::passTurn() {
  ++s_.currentPlayer;
  if (s_.currentPlayer > s_.playerCount) s_.currentPlayer = 1;
  return Step::TurnMenu;
}

}  // namespace sw

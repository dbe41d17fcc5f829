// SPDX-License-Identifier: MIT
// Computer players at the table: their seats and names, and their choices turned into the
// keys a person presses, with a person's pace, into the same key queue as the keyboard's.
// So every screen, sound, limit and file write of a computer's turn is the one those keys
// make on every back end.
#include <algorithm>
#include <cstdint>
#include <string>

#include "console/display.h"
#include "console/keys.h"
#include "game/game.h"
#include "game/spoken_play.h"

namespace sw {

namespace {

// A choice takes 0.6 to 1.5 seconds of thought; typed keys come 120 to 200 ms apart.
constexpr double kFewestThinkSeconds = 0.6;
constexpr double kMostThinkSeconds = 1.5;
constexpr double kFewestTypingSeconds = 0.12;
constexpr double kMostTypingSeconds = 0.2;
// Of a letter prompt's limit, the most a computer thinks (the limit is never close).
constexpr double kLimitShareThought = 0.2;

double between(double low, double high, double unit) { return low + (high - low) * unit; }

std::string functionKey(KeyEvent event) { return extendedKey(scanCodeOf(event)); }

}  // namespace

bool Game::computerSeat(int p) const {
  return s_.playerCount > 0 && p >= 1 && p <= s_.playerCount && computer_seats_.isComputer(p - 1, s_.playerCount);
}

bool Game::watchedGame() const { return s_.playerCount > 0 && computer_seats_.count >= s_.playerCount; }

std::optional<ComputerLevel> Game::computerLevel(int p) const {
  if (!computerSeat(p)) return std::nullopt;
  const int first = std::max(0, s_.playerCount - computer_seats_.count);  // 0-based
  return computer_seats_.levelOf(p - 1 - first);
}

void Game::nameComputerSeats(double seed) {
  const int first = std::max(0, s_.playerCount - computer_seats_.count) + 1;
  const int computers = s_.playerCount - first + 1;
  for (int p = 1; p <= kMaxPlayers; ++p) {
    std::optional<ComputerMind>& mind = minds_[static_cast<std::size_t>(p - 1)];
    mind.reset();
    if (!computerSeat(p)) continue;
    // A name in capitals that says what plays there, numbered when there are two or more.
    s_.player(p).name = computers == 1 ? "COMPUTER" : "COMPUTER " + std::to_string(p - first + 1);
    // Each mind its own numbers from the game's seed, so its choices leave the wheel's alone.
    const auto bits = static_cast<std::uint64_t>(seed * 1000.0) * 0x9e3779b97f4a7c15ULL + static_cast<std::uint64_t>(p);
    mind.emplace(*computerLevel(p), bits);
  }
}

TableView Game::tableView() const { return sw::tableView(s_, notes_); }

void Game::planTurnMenu() {
  computer_keys_.clear();
  ComputerMind& mind = *minds_[static_cast<std::size_t>(s_.currentPlayer - 1)];
  const MenuChoice choice = mind.atMenu(tableView());
  const std::string& name = s_.current().name;
  const double think = between(kFewestThinkSeconds, kMostThinkSeconds, mind.random());
  switch (choice.move) {
    case MenuMove::Spin:
      computer_keys_.push_back({think, false, functionKey(KeyEvent::F1), computerMoveMessage(name, ComputerMove::Spin)});
      break;
    case MenuMove::BuyVowel:
      computer_keys_.push_back(
          {think, false, functionKey(KeyEvent::F2), computerMoveMessage(name, ComputerMove::BuyVowel)});
      break;
    case MenuMove::Solve:
      planned_guess_ = choice.guess;
      computer_keys_.push_back({think, false, functionKey(KeyEvent::F3), computerMoveMessage(name, ComputerMove::Solve)});
      break;
  }
}

void Game::planLetter() {
  computer_keys_.clear();
  ComputerMind& mind = *minds_[static_cast<std::size_t>(s_.currentPlayer - 1)];
  const TableView view = tableView();
  const char letter = s_.buyingVowel ? mind.vowel(view) : mind.consonant(view);
  double think = between(kFewestThinkSeconds, kMostThinkSeconds, mind.random());
  if (letter_limit_) think = std::min(think, *letter_limit_ * kLimitShareThought);
  computer_keys_.push_back({think, false, std::string(1, letter), computerLetterMessage(s_.current().name, letter)});
}

void Game::planGuess() {
  computer_keys_.clear();
  ComputerMind& mind = *minds_[static_cast<std::size_t>(s_.currentPlayer - 1)];
  for (const char c : planned_guess_) {
    computer_keys_.push_back({between(kFewestTypingSeconds, kMostTypingSeconds, mind.random()), false,
                              std::string(1, c), ""});
  }
  // The guess is said as it is given, before the game judges it.
  computer_keys_.push_back({between(kFewestTypingSeconds, kMostTypingSeconds, mind.random()), false,
                            std::string(1, keychar::Enter),
                            computerGuessMessage(s_.current().name, planned_guess_)});
  planned_guess_.clear();
}

void Game::planFreeSpin() {
  computer_keys_.clear();
  ComputerMind& mind = *minds_[static_cast<std::size_t>(s_.currentPlayer - 1)];
  // A marker kept is worth nothing once the turn is gone: every level uses it.
  computer_keys_.push_back({between(kFewestThinkSeconds, kMostThinkSeconds, mind.random()), false, "Y",
                            computerMoveMessage(s_.current().name, ComputerMove::FreeSpin)});
}

void Game::planAnyKey(int seconds) {
  computer_keys_.clear();
  computer_keys_.push_back({static_cast<double>(seconds), true, " ", ""});
}

std::string Game::readSeatKey(std::optional<double> within_seconds) {
  if (!computer_keys_.empty() && !d_.keyQueued()) {
    ComputerKey next = std::move(computer_keys_.front());
    computer_keys_.erase(computer_keys_.begin());
    if (next.endsOnKey) {
      d_.pause(static_cast<int>(next.delaySeconds));
    } else if (next.delaySeconds > 0) {
      d_.pace(next.delaySeconds);
    }
    if (d_.keyQueued()) {
      computer_keys_.clear();  // a person's key came first: the rest is theirs
    } else {
      if (!next.said.empty()) d_.say(SpeechKind::Notice, next.said);
      d_.pressKey(next.key);
    }
  }
  return within_seconds ? d_.readKeyWithin(*within_seconds) : d_.readKey();
}

std::string Game::waitSeatKey() {
  for (;;) {
    std::string key = readSeatKey();
    if (!key.empty()) return key;
  }
}

}  // namespace sw

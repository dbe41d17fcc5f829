#pragma once
// SPDX-License-Identifier: MIT
// A computer player's choices, from what a player at the table knows (TableView). The game
// turns them into the keys a person would press.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/computer_seats.h"
#include "game/computer_view.h"

namespace sw {

enum class MenuMove { Spin, BuyVowel, Solve };

struct MenuChoice {
  MenuMove move = MenuMove::Spin;
  std::string guess;  // the phrase to type, for Solve
};

// What the board tells of one letter: how likely it stands in a hidden place, and in how
// many places it is expected to stand.
struct LetterOdds {
  std::array<double, 26> present{};
  std::array<double, 26> places{};
};

class ComputerMind {
 public:
  ComputerMind(ComputerLevel level, std::uint64_t seed);

  ComputerLevel level() const { return level_; }

  // F1, F2 or F3 at the turn menu.
  MenuChoice atMenu(const TableView& v);
  // The letter to call after a spin, and the vowel to buy.
  char consonant(const TableView& v) const;
  char vowel(const TableView& v) const;
  // A uniform number in [0, 1), for the pace of the keys.
  double random();

  // The odds of each letter, and the phrase when exactly one fits the board (else empty),
  // with the words this mind knows.
  LetterOdds odds(const TableView& v) const;
  std::string onlyPhrase(const TableView& v) const;
  // The likeliest phrase not yet answered "Sorry, that's not it.".
  std::string bestGuess(const TableView& v) const;

 private:
  struct Segment;
  std::vector<Segment> segments(const TableView& v) const;
  char bestLetter(const TableView& v, bool vowel) const;

  ComputerLevel level_;
  int longest_known_;  // the longest word this mind knows
  std::uint64_t rng_;
};

}  // namespace sw

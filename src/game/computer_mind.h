#pragma once
// SPDX-License-Identifier: MIT
// A computer player's choices, from what a player at the table knows (TableView). The game
// turns them into the keys a person would press.

#include <array>
#include <cstdint>
#include <optional>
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
  // A run of letter places of the board between blanks and signs.
  struct Segment {
    std::vector<std::size_t> places;     // places of the board
    std::string pattern;                 // its letters and hidden places
    bool hidden = false;                 // a place of it is hidden
    std::vector<std::string_view> fits;  // the known words that fit; none when it is unknown
  };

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
  // The board read into its words (the last board's reading is kept).
  const std::vector<Segment>& segments(const TableView& v) const;
  LetterOdds oddsOf(const TableView& v, const std::vector<Segment>& segs) const;
  std::string onlyPhraseOf(const TableView& v, const std::vector<Segment>& segs) const;
  std::string bestGuessOf(const TableView& v, const std::vector<Segment>& segs) const;
  char bestLetter(const TableView& v, const LetterOdds& odds, bool vowel) const;

  // The board read last and what it gave.
  mutable std::string read_key_;
  mutable std::vector<Segment> read_;
  mutable std::optional<LetterOdds> read_odds_;

  ComputerLevel level_;
  int longest_known_;  // the longest word this mind knows
  std::uint64_t rng_;
};

}  // namespace sw

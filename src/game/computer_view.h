#pragma once
// SPDX-License-Identifier: MIT
// What a player at the table knows: the board as it shows, the used letters, the category,
// everyone's money and markers, the round, and what the messages of this round told. A
// computer player decides from this view alone; the hidden phrase is not in it.

#include <array>
#include <string>
#include <vector>

namespace sw {

struct GameState;

// A place of the board that still shows the hidden-cell glyph.
inline constexpr char kHiddenPlace = '_';

struct SeatView {
  float roundMoney = 0;
  float total = 0;
  int freeSpins = 0;
};

// What the board's messages told this round, kept by the game as it shows them.
struct TableNotes {
  bool noMoreConsonants = false;  // "There are NO MORE CONSONANTS!" stands on the board
  bool allVowelsBought = false;   // "All the vowels have been bought" was shown
  std::vector<std::string> wrongGuesses;  // guesses answered "Sorry, that's not it."
};

struct TableView {
  int round = 1;
  int playerCount = 1;
  int seat = 1;  // whose turn it is, 1-based
  std::array<SeatView, 3> players{};
  std::string category;
  // The phrase row as it shows, one place a character: a revealed letter, a blank between
  // words, a sign (' - . &) as it stands, or kHiddenPlace.
  std::string board;
  std::string usedLetters;  // in calling order
  TableNotes notes;

  const SeatView& me() const { return players[static_cast<std::size_t>(seat - 1)]; }
  bool used(char letter) const { return usedLetters.find(letter) != std::string::npos; }
};

// The view of the player whose turn it is.
TableView tableView(const GameState& s, const TableNotes& notes);

}  // namespace sw

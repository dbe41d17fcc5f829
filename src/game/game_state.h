#pragma once
// SPDX-License-Identifier: MIT
// The one state of a run of the game: the players' panels and everything a round needs.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

inline constexpr int kMaxPlayers = 3;
inline constexpr int kRoundsPerGame = 5;
inline constexpr std::string_view kVowels = "AEIOU";

struct Player {
  std::string name;       // code page 437, no fixed length
  float roundMoney = 0;   // whole dollars
  float total = 0;        // whole dollars
  std::int16_t freeSpins = 0;
};

struct GameState {
  std::int16_t playerCount = 0;
  std::array<Player, kMaxPlayers> players{};
  std::int16_t currentPlayer = 1;
  std::int16_t round = 1;
  bool soundOn = true;
  std::vector<std::int16_t> usedPuzzles;
  std::string category;
  std::string phrase;
  std::int16_t hiddenConsonants = 0;
  std::int16_t hiddenVowels = 0;
  std::string usedLetters;
  bool buyingVowel = false;
  std::int16_t landedValue = 0;
  std::string guess;
  std::int16_t leader = 1;

  // Players are numbered 1 to 3.
  Player& player(int p) { return players[static_cast<std::size_t>(p - 1)]; }
  const Player& player(int p) const { return players[static_cast<std::size_t>(p - 1)]; }
  Player& current() { return player(currentPlayer); }
};

inline bool isVowel(char c) { return kVowels.find(c) != std::string_view::npos; }

// The column of a letter on the used-letters row: the consonants B to Z at 15, 17, ... 55,
// the vowels A E I O U at 62 to 70.
inline int usedLetterColumn(char letter) {
  const std::size_t vowel = kVowels.find(letter);
  if (vowel != std::string_view::npos) return 62 + 2 * static_cast<int>(vowel);
  int consonants_before = 0;
  for (char c = 'A'; c < letter; ++c) {
    if (!isVowel(c)) ++consonants_before;
  }
  return 15 + 2 * consonants_before;
}

}  // namespace sw

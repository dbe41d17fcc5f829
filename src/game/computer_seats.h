#pragma once
// SPDX-License-Identifier: MIT
// Which players are computers, and how strong each is. By default none is: every seat is a
// person's, as the game always was.

#include <optional>
#include <string_view>
#include <vector>

namespace sw {

// Weakest to strongest.
enum class ComputerLevel { Easy, Fair, Sharp };

inline constexpr int kMostComputerPlayers = 3;
inline constexpr ComputerLevel kDefaultComputerLevel = ComputerLevel::Fair;

// "easy", "fair", "sharp".
std::string_view computerLevelName(ComputerLevel level);
// The level a name stands for (any letter case); nothing for another word.
std::optional<ComputerLevel> computerLevelValue(std::string_view name);

struct ComputerSeats {
  int count = 0;                      // the last `count` players are computers (0 to 3)
  std::vector<ComputerLevel> levels;  // one per computer seat in order, or one for all

  // The level of the k-th computer seat (0-based, in seat order).
  ComputerLevel levelOf(int k) const;
  // Whether player p (0-based) of a game of `player_count` players is a computer.
  bool isComputer(int p, int player_count) const { return p >= player_count - count; }
};

}  // namespace sw

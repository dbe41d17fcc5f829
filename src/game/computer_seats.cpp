// SPDX-License-Identifier: MIT
#include "game/computer_seats.h"

#include <array>
#include <cctype>
#include <string>

namespace sw {
namespace {

// The order follows ComputerLevel, since both conversions below use the enum's value as the index:
// Sharp is 2 and finds "sharp".
constexpr std::array<std::string_view, 3> kLevelNames = {"easy", "fair", "sharp"};

}  // namespace

std::string_view computerLevelName(ComputerLevel level) { return kLevelNames[static_cast<std::size_t>(level)]; }

std::optional<ComputerLevel> computerLevelValue(std::string_view name) {
  std::string lowered(name);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::size_t i = 0; i < kLevelNames.size(); ++i) {
    if (lowered == kLevelNames[i]) return static_cast<ComputerLevel>(i);
  }
  return std::nullopt;
}

ComputerLevel ComputerSeats::levelOf(int k) const {
  if (levels.empty()) return kDefaultComputerLevel;
  // A single entry serves every computer seat.
  if (levels.size() == 1 || k < 0) return levels.front();
  // Seats beyond the list take its last level: with Easy and Sharp listed, k = 2 gives Sharp.
  return k < static_cast<int>(levels.size()) ? levels[static_cast<std::size_t>(k)] : levels.back();
}

}  // namespace sw

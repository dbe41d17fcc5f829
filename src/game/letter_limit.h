#pragma once
// SPDX-License-Identifier: MIT
// The time limit of the letter prompt: 15 seconds unless the player sets another (or none).

#include <optional>
#include <string>
#include <string_view>

namespace sw {

inline constexpr int kDefaultLetterSeconds = 15;
inline constexpr int kFewestLetterSeconds = 5;
inline constexpr int kMostLetterSeconds = 120;

// The seconds a player has to call a letter; nothing for no limit.
using LetterLimit = std::optional<int>;

// The instructions' line about the limit, told for the limit in force: the edition's own line
// for 15 seconds, the number changed for another limit, and a line saying there is none.
std::string turnLimitLine(std::string_view edition_line, LetterLimit limit);

}  // namespace sw

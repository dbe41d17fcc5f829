// SPDX-License-Identifier: MIT
#include "game/letter_limit.h"

namespace sw {

std::string turnLimitLine(std::string_view edition_line, LetterLimit limit) {
  std::string line(edition_line);
  // An empty limit never equals 15, so "no limit" goes on to the replacement.
  if (limit == kDefaultLetterSeconds) return line;
  constexpr std::string_view kLimited = "limited to 15 seconds.";
  const std::size_t at = line.find(kLimited);
  if (at == std::string::npos) return line;
  // A limit of 30 gives "limited to 30 seconds."; the rest of the line stays.
  line.replace(at, kLimited.size(),
               limit ? "limited to " + std::to_string(*limit) + " seconds." : "not limited in time.");
  return line;
}

}  // namespace sw

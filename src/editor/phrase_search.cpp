// SPDX-License-Identifier: MIT
#include "editor/phrase_search.h"

#include <utility>

namespace sw {

std::int16_t findPhrase(PuzzleFile& file, std::string_view padded_phrase, PuzzleRecord* last_read) {
  const int count = file.count();
  for (int n = 1; n <= count; ++n) {
    PuzzleRecord record = file.read(n);
    const bool equal = record.phrase == padded_phrase;
    if (last_read != nullptr) *last_read = std::move(record);
    if (equal) return static_cast<std::int16_t>(n);
  }
  return 0;
}

}  // namespace sw

#pragma once
// SPDX-License-Identifier: MIT
// The editor's scan for a phrase: the duplicate check of a new puzzle and the search by
// phrase both read the records in order from the first, in large blocks, and stop at the
// first match.

#include <cstdint>
#include <string_view>

#include "files/puzzle_file.h"

namespace sw {

// The number of the first record whose 40-byte phrase equals `padded_phrase` byte for byte
// (letter case matters), or 0 when none does. `last_read`, when given, receives the record
// that matched, or the last one read.
std::int16_t findPhrase(PuzzleFile& file, std::string_view padded_phrase,
                        PuzzleRecord* last_read = nullptr);

}  // namespace sw

#pragma once
// SPDX-License-Identifier: MIT
// The English words the computer players know, made at build time from Debian's word list
// and the bundled puzzles' words (cmake/word_list.cmake).

#include <array>
#include <string_view>

namespace sw {

inline constexpr int kLongestWord = 15;

// Index n: the words of n letters in capitals, run together (n characters each): first the
// common ones, sorted, then the others, sorted.
const std::array<std::string_view, kLongestWord + 1>& wordsByLength();
// Index n: how many of the words of n letters are common (they come first).
const std::array<int, kLongestWord + 1>& commonWordCounts();

}  // namespace sw

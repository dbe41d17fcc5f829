#pragma once
// SPDX-License-Identifier: MIT
// The English words the computer players know, made at build time from Debian's word list
// and the bundled puzzles' words (cmake/word_list.cmake).

#include <array>
#include <string_view>

namespace sw {

inline constexpr int kLongestWord = 15;

// Index n: the words of n letters in capitals, sorted, run together (n characters each).
const std::array<std::string_view, kLongestWord + 1>& wordsByLength();

}  // namespace sw

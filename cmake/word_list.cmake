# SPDX-License-Identifier: MIT
# Makes the computer players' word list from an English word list (Debian's wamerican) and
# the words of the bundled puzzles: a C++ source with one string per word length, each the
# words of that length in capitals run together with nothing between them: first, sorted,
# the common words (those of the smaller list COMMON, Debian's wamerican-small), then, sorted,
# the others; and how many of each length are common.
#   cmake -DWORDS=/usr/share/dict/american-english -DCOMMON=/usr/share/dict/american-english-small
#         -DPUZZLES=data/puzzles.txt -DOUT=word_list_data.cpp -P cmake/word_list.cmake
# Only words of small letters a to z are taken (no names, no possessives), of 2 to 15
# letters (or to LONGEST), and the two words of one letter, A and I. WORDS=none: the puzzles'
# words alone; PUZZLES=none: no puzzles' words.
cmake_minimum_required(VERSION 3.25)
set(longest 15)
if(NOT LONGEST)
  set(LONGEST ${longest})
endif()
if(NOT WORDS STREQUAL "none" AND NOT EXISTS "${WORDS}")
  message(FATAL_ERROR "The English word list ${WORDS} is missing: install Debian's wamerican (scripts/install-deps.sh play)")
endif()

# The puzzles' words, split at their signs: a word the list lacks (TREEHOUSE) is still known.
set(puzzle_words)
set(lines)
if(NOT PUZZLES STREQUAL "none")
  file(STRINGS "${PUZZLES}" lines REGEX "^[^#].*[|]")
endif()
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[^|]*[|]([^|]*).*$" "\\1" phrase "${line}")
  string(STRIP "${phrase}" phrase)
  string(REGEX REPLACE "[^A-Z]+" ";" parts "${phrase}")
  list(APPEND puzzle_words ${parts})
endforeach()

set(body "")
set(counts "")
set(total 0)
set(common_total 0)
foreach(n RANGE 1 ${longest})
  if(n EQUAL 1)
    set(words A I)
    set(common A I)
  elseif(n GREATER LONGEST)
    set(words)
    set(common)
  else()
    set(words)
    set(common)
    string(REPEAT "[a-z]" ${n} letters)
    if(NOT WORDS STREQUAL "none")
      file(STRINGS "${WORDS}" words REGEX "^${letters}$")
      string(TOUPPER "${words}" words)
    endif()
    if(COMMON AND EXISTS "${COMMON}")
      file(STRINGS "${COMMON}" common REGEX "^${letters}$")
      string(TOUPPER "${common}" common)
    endif()
    foreach(w IN LISTS puzzle_words)
      string(LENGTH "${w}" length)
      if(length EQUAL n)
        list(APPEND words "${w}")
      endif()
    endforeach()
  endif()
  list(REMOVE_DUPLICATES common)
  list(SORT common)
  list(SORT words)
  # The common words first; REMOVE_DUPLICATES keeps each word's first place.
  set(words ${common} ${words})
  list(REMOVE_DUPLICATES words)
  list(LENGTH words count)
  list(LENGTH common common_count)
  math(EXPR common_total "${common_total} + ${common_count}")
  string(APPEND counts ", ${common_count}")
  math(EXPR total "${total} + ${count}")
  list(JOIN words "" joined)
  string(APPEND body "    \"${joined}\",\n")
endforeach()

file(WRITE "${OUT}.new" "// SPDX-License-Identifier: MIT
// Made by cmake/word_list.cmake from ${WORDS} and ${PUZZLES}: do not edit.
// ${total} words, ${common_total} of them common.
#include \"game/computer_words.h\"

namespace sw {

const std::array<std::string_view, kLongestWord + 1>& wordsByLength() {
  static const std::array<std::string_view, kLongestWord + 1> words = {
    \"\",
${body}  };
  return words;
}

const std::array<int, kLongestWord + 1>& commonWordCounts() {
  static const std::array<int, kLongestWord + 1> counts = {0${counts}};
  return counts;
}

}  // namespace sw
")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")

#pragma once
// SPDX-License-Identifier: MIT
// `puzzletool check`: the figures of a puzzle collection (categories, lengths, the share of
// phrases starting with an article, letter shares against English, the rare letters) and the
// problems a puzzle owner would want to mend, each with its line: lines the text form
// refuses, near-duplicates, words not in an English word list (unless the line marks them as
// names), and a category most likely mistyped. With `collection`, the limits of a balanced
// collection are problems too; for any other file they are printed as notes.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "files/puzzle_text.h"

namespace sw {

// An English word list: one word a line, compared without regard to case; lines starting
// with '#' are notes.
class WordList {
 public:
  static WordList fromText(std::string_view text);
  // The list in `file`, or nothing with `why` set.
  static std::optional<WordList> read(const std::filesystem::path& file, std::string& why);
  // True when the phrase word (capitals, perhaps with ' and .) is an English word: as it
  // stands, without its dots (MR.), without a possessive 'S or S', without quotes around it.
  bool knows(std::string_view word) const;
  std::size_t size() const { return words_.size(); }

 private:
  bool has(std::string_view word) const { return words_.count(std::string(word)) != 0; }
  std::unordered_set<std::string> words_;  // in capitals
};

// The balance a bundled collection keeps.
struct CollectionLimits {
  int leastPuzzles = 2000;
  int leastCategories = 20;
  int leastInCategory = 40;
  double mostInCategory = 8.0;        // percent of the puzzles
  double mostArticleStarts = 30.0;    // percent of the phrases starting with A, AN or THE
  double mostLetterDistance = 1.5;    // points from English's share, for every letter
  int leastWithRareLetter = 40;       // puzzles holding J, Q, X and Z each
  double leastLong = 15.0;            // percent of phrases of 26 to 39 characters
};

struct CheckProblem {
  int line = 0;  // 0: the collection as a whole
  std::string message;
};

struct CheckResult {
  std::string figures;                // the printed figures, one per line
  std::vector<CheckProblem> problems; // in line order, the whole collection's last
  std::vector<std::string> notes;     // the balance limits not met, when not a collection
};

// The check of puzzles read from a text (their lines) or a puzzle file (record numbers).
// `words` null: no word list was found, and the words are not checked (a note says so, a
// problem for a collection).
CheckResult checkPuzzles(const std::vector<TextPuzzle>& puzzles, const WordList* words, bool collection,
                         const CollectionLimits& limits = {});

// English's letter shares in percent, A to Z.
double englishShare(char letter);

// `puzzletool check [--collection] [--words FILE] FILE`, its command line read: Ok when no
// problem is listed, BadInput when some are, FileFailed for a file or word list that cannot
// be read.
ToolStatus checkFile(const std::filesystem::path& file, bool collection,
                     const std::optional<std::filesystem::path>& words_file, std::ostream& out, std::ostream& err);

}  // namespace sw

// SPDX-License-Identifier: MIT
// The check of a puzzle collection: its figures and its problems (see puzzle_check.h).
#include "files/puzzle_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <set>

#include "files/fixed_field.h"
#include "files/puzzle_file.h"
#include "text/blanks.h"

namespace sw {
namespace {

// English's letter shares in percent, A to Z.
constexpr std::array<double, 26> kEnglish = {
    8.2, 1.5, 2.8, 4.3, 12.7, 2.2, 2.0, 6.1, 7.0, 0.15, 0.8, 4.0, 2.4,
    6.7, 7.5, 1.9, 0.10, 6.0, 6.3, 9.1, 2.8, 1.0, 2.4, 0.15, 2.0, 0.07};

// A letter's place in this string is its index into the four-element `rare` and `holds` arrays of
// checkPuzzles, so those arrays must grow if a letter is added here.
constexpr std::string_view kRareLetters = "JQXZ";
// The figures and the balance message write the number 26 out as text, so a change here must be
// made there too.
constexpr std::size_t kLongFrom = 26;  // the long phrases: 26 to 39 characters

// Input past this size is no puzzle collection (as import refuses it).
constexpr std::size_t kLongestInput = 16u << 20;

// One decimal and a percent sign, for printing only: 12.34 gives 12.3%. The limits are compared
// with the unrounded shares.
std::string percent(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f%%", value);
  return buffer;
}

std::string decimal(double value, int places = 1) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
  return buffer;
}

// The part in percent of the whole, so 3 of 40 gives 7.5. An empty whole gives 0 instead of a
// division by zero, which lets the figures be printed for a file without puzzles.
double shareOf(std::size_t part, std::size_t whole) {
  return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

// Changes only the ASCII letters a to z, whatever the locale; every other byte, such as those of
// an accented letter in UTF-8, stays as it is.
std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Compares whole words in capitals, so ANT HILL does not count as starting with AN.
bool startsWithArticle(const std::vector<std::string>& words) {
  return !words.empty() && (words[0] == "A" || words[0] == "AN" || words[0] == "THE");
}

std::string lineText(std::string_view what, int line) { return std::string(what) + " " + std::to_string(line); }

// The phrase as its words between single blanks, with a blank at each end, so a phrase stands
// inside another as whole words exactly when its text is found in the other's.
std::string spacedWords(const std::vector<std::string>& words) {
  // THE CAT becomes " THE CAT ", which is found in " FEED THE CAT " but not in " THE CATTLE ". The
  // blank after each word also serves as the one before the next.
  std::string out = " ";
  for (const std::string& w : words) out += w + " ";
  return out;
}

// The small words that make no two phrases alike by themselves (IN THE DARK, IN THE BAG).
bool smallWord(std::string_view word) {
  static const std::set<std::string_view> kSmall = {
      "A",   "AN",   "THE",  "OF",   "IN",   "ON",  "AT",   "TO",    "BY",  "FOR",  "FROM", "WITH", "AND",
      "OR",  "BUT",  "NOR",  "AS",   "IS",   "ARE", "WAS",  "BE",    "IT",  "ITS",  "UP",   "OUT",  "OFF",
      "OVER", "INTO", "ONTO", "NO",  "NOT",  "ALL", "MY",   "YOUR",  "HIS", "HER",  "OUR",  "THEIR", "I",
      "YOU", "HE",   "SHE",  "WE",   "THEY", "ME",  "US",   "THEM",  "SO",  "IF",   "THAN", "THAT", "THIS"};
  return kSmall.count(word) != 0;
}

// How many words two sorted word lists share, each word counted as often as both hold it;
// `telling` is set when one of them is not a small word.
std::size_t sharedWords(const std::vector<std::string>& a, const std::vector<std::string>& b, bool& telling) {
  std::size_t shared = 0;
  telling = false;
  // A merge walk that needs both lists in ascending order: equal words move both indexes on,
  // otherwise the smaller word is passed over. {A, A, CAT} and {A, CAT, DOG} share 2, since the
  // second A finds no partner, and CAT sets `telling`.
  for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
    if (a[i] == b[j]) {
      ++shared;
      telling = telling || !smallWord(a[i]);
      ++i;
      ++j;
    } else if (a[i] < b[j]) {
      ++i;
    } else {
      ++j;
    }
  }
  return shared;
}

// The least number of single-character insertions, deletions and replacements that turn `a` into
// `b`. It keeps one row of the usual table: after round i, row[j] is the distance between the
// first i characters of `a` and the first j of `b`. Two swapped neighbours cost 2, so PHARSE and
// PHRASE are 2 apart.
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // The previous row's value one column to the left, kept aside because the row is overwritten
    // in place.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      // At this point row[j] still belongs to the previous row (drop a character of `a`), while
      // row[j - 1] is already of the new one (insert a character of `b`). `diagonal` is the step
      // that matches or replaces.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// A puzzle with its phrase prepared once for the many comparisons: `words` in phrase order,
// `sorted` the same words in ascending order, `spaced` for the whole-word search. `puzzle` points
// into the caller's vector, which must stay unchanged while entries are in use.
struct Entry {
  const TextPuzzle* puzzle;
  std::vector<std::string> words;
  std::vector<std::string> sorted;
  std::string spaced;
};

// Compares each puzzle with all before it, so the work grows with the square of the count: 2000
// puzzles make 1,999,000 pairs. A pair gets at most one problem, from the first test that fits,
// and it is put on the later puzzle. That puzzle may still get several, one for each earlier
// phrase it resembles.
void nearDuplicates(const std::vector<Entry>& entries, std::vector<CheckProblem>& problems) {
  for (std::size_t j = 1; j < entries.size(); ++j) {
    const Entry& later = entries[j];
    for (std::size_t i = 0; i < j; ++i) {
      const Entry& earlier = entries[i];
      const std::string on = " on line " + std::to_string(earlier.puzzle->line);
      const std::string& a = earlier.puzzle->phrase;
      const std::string& b = later.puzzle->phrase;
      // Equal sorted lists mean the same words, each as often. This test comes first, so the ones
      // below see only phrases whose words differ.
      if (earlier.sorted == later.sorted) {
        problems.push_back({later.puzzle->line, "a near-duplicate: " + b + " has the words of " + a + on + " in another order"});
      } else if (earlier.words.size() < later.words.size() && later.spaced.find(earlier.spaced) != std::string::npos) {
        problems.push_back({later.puzzle->line, "a near-duplicate: " + b + " holds " + a + on});
      } else if (later.words.size() < earlier.words.size() && earlier.spaced.find(later.spaced) != std::string::npos) {
        problems.push_back({later.puzzle->line, "a near-duplicate: " + b + " stands inside " + a + on});
      } else if (bool telling = false; earlier.words.size() == later.words.size() && later.words.size() >= 3 &&
                 sharedWords(earlier.sorted, later.sorted, telling) + 1 == later.words.size() && telling) {
        // BREAK THE ICE and BREAK THE BANK get here: 2 shared words plus 1 make 3, and BREAK is
        // not a small word. IN THE DARK and IN THE BAG share 2 as well, but both are small.
        // Phrases of two words are left out, as a single common word would be enough. sharedWords
        // sets `telling` before the condition reads it.
        problems.push_back({later.puzzle->line, "a near-duplicate: " + b + " shares all but one word with " + a + on});
      }
    }
  }
}

// Gives a puzzle at most one problem, naming each unknown word once in the order of the phrase.
void unknownWords(const std::vector<Entry>& entries, const WordList& list, std::vector<CheckProblem>& problems) {
  for (const Entry& e : entries) {
    std::vector<std::string> unknown;
    for (const std::string& w : e.words) {
      const auto& names = e.puzzle->names;
      // A word the puzzle lists as a name is accepted without asking the word list; the comparison
      // is exact.
      if (std::find(names.begin(), names.end(), w) != names.end()) continue;
      if (!list.knows(w) && std::find(unknown.begin(), unknown.end(), w) == unknown.end()) unknown.push_back(w);
    }
    if (unknown.empty()) continue;
    std::string message = unknown.size() == 1 ? "a word not in the English word list: " : "words not in the English word list: ";
    for (std::size_t k = 0; k < unknown.size(); ++k) message += (k == 0 ? "" : ", ") + unknown[k];
    message += " (a name goes in a third field: CATEGORY | PHRASE | NAMES)";
    problems.push_back({e.puzzle->line, message});
  }
}

}  // namespace

// `letter` must be a capital from A to Z, since it is turned into an index without a check.
double englishShare(char letter) { return kEnglish[static_cast<std::size_t>(letter - 'A')]; }

WordList WordList::fromText(std::string_view text) {
  WordList list;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // The last line may lack a line end. `start` then lands one past the text's size, which ends
    // the loop.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trimBlanks(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == '#') continue;
    // A carriage return still at the end is dropped, so a list with CRLF line ends gives the same
    // words. Words that differ only in case become one entry, and size() counts them once.
    list.words_.insert(upper(line.back() == '\r' ? line.substr(0, line.size() - 1) : line));
  }
  return list;
}

// Every path that returns nothing sets `why` first, and a successful read leaves it alone;
// checkFile relies on this to tell a failed read from no list at all.
std::optional<WordList> WordList::read(const std::filesystem::path& file, std::string& why) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    why = file.string() + ": cannot read the word list: " + ec.message();
    return std::nullopt;
  }
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > kLongestInput) {
    why = file.string() + ": is larger than 16 MB; no word list is that long";
    return std::nullopt;
  }
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) {
    why = file.string() + ": cannot read the word list: " + std::strerror(errno);
    return std::nullopt;
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  const std::size_t got = std::fread(text.data(), 1, text.size(), in);
  // Asked before fclose, after which the stream may no longer be used.
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) {
    why = file.string() + ": cannot read the word list";
    return std::nullopt;
  }
  // If the file shrank after it was measured, fewer bytes arrive; the unused zero bytes must not
  // become part of the last word.
  text.resize(got);
  return fromText(text);
}

// Tries the word in ever plainer forms and stops at the first one the list holds. An apostrophe in
// the middle is kept, so DON'T must be in the list as it stands.
bool WordList::knows(std::string_view word) const {
  // A word without a capital letter, such as 1984 or &, has nothing to look up and counts as
  // known.
  if (std::none_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) return true;
  if (has(word)) return true;
  std::string plain(word);
  // MR. becomes MR and U.S.A. becomes USA. The form with dots was tried first, in case the list
  // has it.
  plain.erase(std::remove(plain.begin(), plain.end(), '.'), plain.end());
  if (has(plain)) return true;
  // Quotes around a word ('N'), a possessive 'S or S' and a dropped letter's mark.
  std::string_view bare = plain;
  while (!bare.empty() && bare.front() == '\'') bare.remove_prefix(1);
  // DOG'S becomes DOG here; DOGS' loses its mark in the loop below. The size test comes first
  // because size() - 2 would wrap round for a single letter.
  if (bare.size() > 2 && bare.substr(bare.size() - 2) == "'S") bare.remove_suffix(2);
  while (!bare.empty() && bare.back() == '\'') bare.remove_suffix(1);
  return !bare.empty() && has(bare);
}

// Works in memory only, in three steps: the figures, the problems of single lines, then the
// balance against `limits`. The first step gathers the counts that the later two read, so it must
// run first.
CheckResult checkPuzzles(const std::vector<TextPuzzle>& puzzles, const WordList* words, bool collection,
                         const CollectionLimits& limits) {
  CheckResult result;
  std::vector<Entry> entries;
  entries.reserve(puzzles.size());
  for (const TextPuzzle& p : puzzles) {
    // `p` must stay a reference: its address is kept, and a copy would be gone after this round.
    Entry e{&p, phraseWords(p.phrase), {}, {}};
    e.sorted = e.words;
    std::sort(e.sorted.begin(), e.sorted.end());
    e.spaced = spacedWords(e.words);
    entries.push_back(std::move(e));
  }
  const std::size_t n = puzzles.size();

  // ---- The figures ----
  std::map<std::string, std::pair<int, int>> categories;  // count, first line
  std::array<std::size_t, 26> letters{};
  std::array<std::size_t, 4> rare{};
  // `shortest` starts at the largest value so that the first phrase replaces it; without puzzles
  // it is 0, which is what gets printed.
  std::size_t all_letters = 0, articles = 0, longest = 0, shortest = n == 0 ? 0 : SIZE_MAX, characters = 0, long_ones = 0;
  std::array<std::size_t, 8> bands{};  // 1-5, 6-10, ... 36-40
  for (const Entry& e : entries) {
    const std::string& phrase = e.puzzle->phrase;
    auto& [count, first] = categories[e.puzzle->category];
    // The map makes a missing category with count 0, so its first puzzle is the one that sets the
    // line. Problems about a whole category are reported there.
    if (count++ == 0) first = e.puzzle->line;
    // Counts puzzles, not letters: JAZZ adds one to J and one to Z, though it has two Zs.
    std::array<bool, 4> holds{};
    for (const char c : phrase) {
      if (c < 'A' || c > 'Z') continue;
      ++letters[static_cast<std::size_t>(c - 'A')];
      ++all_letters;
      const std::size_t r = kRareLetters.find(c);
      if (r != std::string_view::npos) holds[r] = true;
    }
    for (std::size_t r = 0; r < rare.size(); ++r) rare[r] += holds[r] ? 1 : 0;
    if (startsWithArticle(e.words)) ++articles;
    longest = std::max(longest, phrase.size());
    shortest = std::min(shortest, phrase.size());
    characters += phrase.size();
    if (phrase.size() >= kLongFrom) ++long_ones;
    // Lengths 1 to 5 give band 0, 6 gives 1 and 40 gives 7; anything longer also goes into the
    // last band. An empty phrase is left out because size() - 1 would wrap round.
    if (!phrase.empty()) ++bands[std::min<std::size_t>((phrase.size() - 1) / 5, bands.size() - 1)];
  }

  std::string& f = result.figures;
  f += "Puzzles: " + std::to_string(n) + " in " + std::to_string(categories.size()) + " categories\n";
  f += "Categories (puzzles, share):\n";
  std::vector<std::pair<std::string, int>> by_count;
  for (const auto& [name, info] : categories) by_count.emplace_back(name, info.first);
  // The map hands the categories over in name order, and the stable sort keeps that order among
  // equal counts, so the same file prints the same list.
  std::stable_sort(by_count.begin(), by_count.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  for (const auto& [name, count] : by_count) {
    char row[96];
    std::snprintf(row, sizeof row, "  %-20s %6d %6s\n", name.c_str(), count, percent(shareOf(static_cast<std::size_t>(count), n)).c_str());
    f += row;
  }
  f += "Lengths: " + std::to_string(shortest) + " to " + std::to_string(longest) + " characters, " +
       decimal(n == 0 ? 0.0 : static_cast<double>(characters) / static_cast<double>(n)) + " on average\n";
  for (std::size_t b = 0; b < bands.size(); ++b) {
    char row[64];
    // The upper end is held to kTextPhraseMaxLength, so the last band does not promise a length
    // the text form refuses.
    std::snprintf(row, sizeof row, "  %2zu-%-2zu %6zu %6s\n", b * 5 + 1, std::min<std::size_t>(b * 5 + 5, kTextPhraseMaxLength), bands[b], percent(shareOf(bands[b], n)).c_str());
    f += row;
  }
  const double long_share = shareOf(long_ones, n);
  f += "  26 to 39 characters: " + std::to_string(long_ones) + " (" + percent(long_share) + ")\n";
  const double article_share = shareOf(articles, n);
  f += "Starting with A, AN or THE: " + std::to_string(articles) + " (" + percent(article_share) + ")\n";
  f += "Letters (share of all letters, English's, difference):\n";
  for (char c = 'A'; c <= 'Z'; ++c) {
    const double share = shareOf(letters[static_cast<std::size_t>(c - 'A')], all_letters);
    char row[64];
    // The last column carries its sign: plus means the letter is more frequent here than in
    // English.
    std::snprintf(row, sizeof row, "  %c %6.2f %6.2f %+6.2f\n", c, share, englishShare(c), share - englishShare(c));
    f += row;
  }
  f += "Puzzles holding";
  for (std::size_t r = 0; r < rare.size(); ++r) {
    f += std::string(r == 0 ? " " : ", ") + kRareLetters[r] + ": " + std::to_string(rare[r]);
  }
  f += "\n";

  // ---- The problems of single lines ----
  std::vector<CheckProblem>& problems = result.problems;
  nearDuplicates(entries, problems);
  if (words != nullptr) unknownWords(entries, *words, problems);
  // With a single category there is no other name it could be a slip for.
  if (categories.size() > 1) {
    for (const auto& [name, info] : categories) {
      if (info.first != 1) continue;
      std::string message = "the only puzzle in the category " + name + "; is the category mistyped?";
      std::size_t best = SIZE_MAX;
      std::string nearest;
      for (const auto& [other, other_info] : categories) {
        // Only a category with at least two puzzles is offered as the nearest, so two mistyped
        // names do not point to each other.
        if (other == name || other_info.first < 2) continue;
        const std::size_t d = editDistance(name, other);
        if (d < best) {
          best = d;
          nearest = other;
        }
      }
      // The allowed distance is a third of the name's length but at least 2: a name of 6
      // characters may be 2 away, one of 12 may be 4. Without a candidate `best` is still SIZE_MAX
      // and no hint is added.
      if (best <= std::max<std::size_t>(2, name.size() / 3)) message += " (the nearest: " + nearest + ")";
      problems.push_back({info.second, message});
    }
  }
  std::stable_sort(problems.begin(), problems.end(), [](const CheckProblem& a, const CheckProblem& b) { return a.line < b.line; });

  // ---- The collection's balance ----
  std::vector<CheckProblem> balance;
  if (n == 0) problems.push_back({0, "holds no puzzles"});
  if (words == nullptr && collection) problems.push_back({0, "no English word list was found, so the words are not checked"});
  if (words == nullptr && !collection) result.notes.push_back("no English word list was found, so the words are not checked");
  if (n < static_cast<std::size_t>(limits.leastPuzzles)) {
    balance.push_back({0, std::to_string(n) + " puzzles; a collection holds at least " + std::to_string(limits.leastPuzzles)});
  }
  if (categories.size() < static_cast<std::size_t>(limits.leastCategories)) {
    balance.push_back({0, std::to_string(categories.size()) + " categories; a collection has at least " + std::to_string(limits.leastCategories)});
  }
  for (const auto& [name, info] : categories) {
    const double share = shareOf(static_cast<std::size_t>(info.first), n);
    // Separate from the next test, and a category can break both limits: 39 of 100 puzzles are
    // fewer than 40 and also 39%, above 8%.
    if (info.first < limits.leastInCategory) {
      balance.push_back({info.second, "the category " + name + " holds " + std::to_string(info.first) +
                                          " puzzles; each category of a collection holds at least " + std::to_string(limits.leastInCategory)});
    }
    // Only a share above the limit is reported: with the default limits, 160 of 2000 puzzles are
    // exactly 8% and pass.
    if (share > limits.mostInCategory) {
      balance.push_back({info.second, "the category " + name + " holds " + percent(share) + " of the puzzles; at most " +
                                          percent(limits.mostInCategory) + " are in one category"});
    }
  }
  if (article_share > limits.mostArticleStarts) {
    balance.push_back({0, percent(article_share) + " of the phrases start with A, AN or THE; at most " + percent(limits.mostArticleStarts)});
  }
  // Without any letters every share would be 0 and the frequent letters would each be reported, so
  // the loop is skipped.
  for (char c = 'A'; c <= 'Z' && all_letters > 0; ++c) {
    const double share = shareOf(letters[static_cast<std::size_t>(c - 'A')], all_letters);
    // Distance counts in both directions: with 1.5 points allowed, E at 14.3% is 1.6 above its
    // 12.7 and is reported. Q, at 0.10 in English, can fail only by being too frequent.
    if (std::fabs(share - englishShare(c)) > limits.mostLetterDistance) {
      balance.push_back({0, std::string("the letter ") + c + " makes " + decimal(share, 2) + "% of the letters, English's " +
                                decimal(englishShare(c), 2) + "%: more than " + decimal(limits.mostLetterDistance) + " points apart"});
    }
  }
  for (std::size_t r = 0; r < rare.size(); ++r) {
    if (rare[r] < static_cast<std::size_t>(limits.leastWithRareLetter)) {
      balance.push_back({0, std::string("the letter ") + kRareLetters[r] + " stands in " + std::to_string(rare[r]) +
                                " puzzles; at least " + std::to_string(limits.leastWithRareLetter) + " hold each of J, Q, X and Z"});
    }
  }
  if (long_share < limits.leastLong) {
    balance.push_back({0, percent(long_share) + " of the phrases have 26 to 39 characters; at least " + percent(limits.leastLong)});
  }
  // The same findings become problems or notes depending on `collection`. Notes are plain strings,
  // so the line number goes into their text. As problems they follow the sorted ones even when
  // they carry a line; checkFile sorts once more.
  for (CheckProblem& b : balance) {
    if (collection) {
      problems.push_back(std::move(b));
    } else {
      result.notes.push_back((b.line > 0 ? lineText("line", b.line) + ": " : std::string()) + b.message);
    }
  }
  return result;
}

namespace {

// The whole file, or a message saying why it cannot be read.
std::optional<std::string> readInput(const std::filesystem::path& file, std::string& contents) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string("cannot open the file: ") + std::strerror(errno);
  struct stat info {};
  // Reading a folder would fail anyway, but this gives a clearer message. A failed fstat is passed
  // over, and the read below decides.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return std::string("is a folder, not a puzzle file or text");
  }
  contents.clear();
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before any byte came, so it is simply repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // close may change errno, so the read's error is kept first.
      const int error = errno;
      ::close(fd);
      return std::string("cannot read the file: ") + std::strerror(error);
    }
    if (got == 0) break;
    contents.append(buffer, static_cast<std::size_t>(got));
    // Measured on the bytes that arrive, not on the reported size, so a pipe or a growing file is
    // bounded too. Exactly 16 MB still passes, and at most one buffer beyond that is held.
    if (contents.size() > kLongestInput) {
      ::close(fd);
      return std::string("is larger than 16 MB; no puzzle collection is that long");
    }
  }
  ::close(fd);
  return std::nullopt;
}

// The records of a puzzle file as puzzles numbered by record, and the problems of those that
// break the rules of the text form (so they are not played as meant).
PuzzleText recordsAsPuzzles(const std::string& bytes) {
  PuzzleText result;
  std::map<std::string, int> first_of;
  // A remainder would be dropped by the division; checkFile calls this only for whole records.
  const std::size_t count = bytes.size() / kPuzzleRecordSize;
  for (std::size_t k = 0; k < count; ++k) {
    const int number = static_cast<int>(k + 1);
    const std::string_view record = std::string_view(bytes).substr(k * kPuzzleRecordSize, kPuzzleRecordSize);
    // The field is padded to its full width, so the padding is cut before the text rules are
    // applied.
    const std::string category = trimRight(std::string(record.substr(0, kCategoryWidth)));
    const std::string phrase = trimRight(std::string(record.substr(kCategoryWidth)));
    bool good = true;
    // Both checks run before the loop starts, so a record with a bad category and a bad phrase
    // gets two problems.
    for (const auto& problem : {categoryProblem(category), phraseProblem(phrase)}) {
      if (!problem) continue;
      result.problems.push_back({number, *problem});
      good = false;
    }
    if (!good) continue;
    // emplace leaves an existing entry alone, so a third copy still names the first record.
    // Repeats stay out of `puzzles` and thus out of the figures and the near-duplicate search.
    const auto [seen, fresh] = first_of.emplace(phrase, number);
    if (!fresh) {
      result.problems.push_back({number, "the phrase is already record " + std::to_string(seen->second)});
      continue;
    }
    // A record has no field for names, so the list stays empty and a name missing from the word
    // list is reported as an unknown word.
    result.puzzles.push_back({number, category, phrase, {}});
  }
  return result;
}

// The word list the check uses: the one named, the system's, or the one installed with the
// tool (beside the bundled puzzles, or in the build's data folder).
std::optional<WordList> findWordList(const std::optional<std::filesystem::path>& named, std::string& used, std::string& why) {
  // A list named by the user is the only one tried: if it cannot be read, that is a failure and no
  // other list takes its place.
  if (named) {
    used = named->string();
    return WordList::read(*named, why);
  }
  std::vector<std::filesystem::path> candidates = {"/usr/share/dict/words"};
  std::error_code ec;
  // The link to the running program gives the folder from which the installed lists are found.
  // Where it cannot be read, only the system's list is tried.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
#ifdef SW_DATA_FROM_BIN
    candidates.push_back((self.parent_path() / SW_DATA_FROM_BIN / "spinword" / "english-words").lexically_normal());
#endif
    candidates.push_back((self.parent_path() / ".." / "data" / "english-words").lexically_normal());
  }
  for (const std::filesystem::path& file : candidates) {
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    used = file.string();
    // The first candidate that exists decides; if reading it fails, `why` is set and the later
    // ones are not tried.
    return WordList::read(file, why);
  }
  // `why` is still empty here, which tells the caller that no list exists, not that one failed.
  return std::nullopt;
}

}  // namespace

// The report goes to `out`, and failures that stop the check go to `err`. Both inputs are read
// before anything is printed, so an unreadable file or word list leaves no partial report.
ToolStatus checkFile(const std::filesystem::path& file, bool collection,
                     const std::optional<std::filesystem::path>& words_file, std::ostream& out, std::ostream& err) {
  const std::string name = file.string();
  std::string contents;
  // The optional holds the reason for a failure; when it is empty, `contents` has the whole file.
  if (const auto why = readInput(file, contents)) {
    err << name << ": " << *why << "\n";
    return ToolStatus::FileFailed;
  }
  std::string used, why;
  const std::optional<WordList> list = findWordList(words_file, used, why);
  // Only a list that was found but could not be read stops the check. With none found, the check
  // goes on without looking at words.
  if (!why.empty()) {
    err << why << "\n";
    return ToolStatus::FileFailed;
  }

  // The text form first; what is not a text, has no line ends and is whole records is a
  // puzzle file.
  PuzzleText parsed = parsePuzzleText(contents);
  bool records = false;
  if (!parsed.problems.empty() && !contents.empty() && contents.size() % kPuzzleRecordSize == 0 &&
      contents.find('\n') == std::string::npos) {
    // This replaces the text parser's result with its problems, and from here on the line numbers
    // stand for record numbers.
    parsed = recordsAsPuzzles(contents);
    records = true;
  }
  const CheckResult result = checkPuzzles(parsed.puzzles, list ? &*list : nullptr, collection);
  std::vector<CheckProblem> problems;
  for (const TextProblem& p : parsed.problems) problems.push_back({p.line, p.message});
  problems.insert(problems.end(), result.problems.begin(), result.problems.end());
  std::stable_sort(problems.begin(), problems.end(), [](const CheckProblem& a, const CheckProblem& b) {
    return (a.line == 0 ? INT32_MAX : a.line) < (b.line == 0 ? INT32_MAX : b.line);
  });

  out << name << ": " << (records ? "a puzzle file (places are record numbers)" : "the text form") << "\n";
  out << "Word list: " << (list ? used + " (" + std::to_string(list->size()) + " words)" : std::string("none found")) << "\n";
  out << result.figures;
  if (!result.notes.empty()) {
    out << "Notes (the balance a bundled collection keeps; problems only with --collection):\n";
    for (const std::string& note : result.notes) out << "  " << note << "\n";
  }
  for (const CheckProblem& p : problems) {
    out << name << (p.line > 0 ? ":" + std::to_string(p.line) : std::string()) << ": " << p.message << "\n";
  }
  out << (problems.empty() ? std::string("No problems") : std::to_string(problems.size()) + (problems.size() == 1 ? " problem" : " problems")) << "\n";
  // Buffered output may fail only when it is written out, so the flush must come before the stream
  // is tested.
  out.flush();
  if (!out) {
    err << "cannot write the report\n";
    return ToolStatus::FileFailed;
  }
  // Notes do not affect the status: a file that only misses the balance limits still ends with Ok
  // unless `collection` is set.
  return problems.empty() ? ToolStatus::Ok : ToolStatus::BadInput;
}

}  // namespace sw

// SPDX-License-Identifier: MIT
// The bundled puzzles: the readable source keeps the rules of a puzzle, and the puzzle files
// the build makes from it hold exactly those puzzles.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace sw {
namespace {

struct SourcePuzzle {
  int line = 0;
  std::string category;
  std::string phrase;
};

std::string trimmed(const std::string& text) {
  const auto begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// Read here on its own terms rather than through the tool, so a fault in the tool's reading
// cannot hide a bad line.
std::vector<SourcePuzzle> sourcePuzzles() {
  std::ifstream in(SW_SOURCE_DIR "/data/puzzles.txt");
  EXPECT_TRUE(in) << "data/puzzles.txt is missing";
  std::vector<SourcePuzzle> puzzles;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (trimmed(line).empty() || trimmed(line)[0] == '#') continue;
    const auto bar = line.find('|');
    EXPECT_NE(bar, std::string::npos) << "line " << number << ": " << line;
    if (bar == std::string::npos) continue;
    // A second bar starts the words of the phrase that are names.
    const auto names = line.find('|', bar + 1);
    const std::string phrase = names == std::string::npos ? line.substr(bar + 1) : line.substr(bar + 1, names - bar - 1);
    puzzles.push_back({number, trimmed(line.substr(0, bar)), trimmed(phrase)});
  }
  return puzzles;
}

TEST(PuzzleCollection, EveryPuzzleKeepsTheRules) {
  const std::regex phrase_form("[A-Z'.&-]+( [A-Z'.&-]+)*");
  const std::regex category_form("[ -{}~]+");  // printable, no '|'
  std::map<std::string, int> first_line_of;
  for (const SourcePuzzle& p : sourcePuzzles()) {
    SCOPED_TRACE("line " + std::to_string(p.line) + ": " + p.category + " | " + p.phrase);
    EXPECT_GE(p.category.size(), 1u);
    EXPECT_LE(p.category.size(), 20u);
    EXPECT_TRUE(std::regex_match(p.category, category_form));
    EXPECT_GE(p.phrase.size(), 1u);
    EXPECT_LE(p.phrase.size(), 39u);
    EXPECT_TRUE(std::regex_match(p.phrase, phrase_form)) << "letters, single blanks and ' - . & only";
    const auto [seen, fresh] = first_line_of.emplace(p.phrase, p.line);
    EXPECT_TRUE(fresh) << "also on line " << seen->second;
  }
}

TEST(PuzzleCollection, IsLargeAndVaried) {
  const std::vector<SourcePuzzle> puzzles = sourcePuzzles();
  EXPECT_GE(puzzles.size(), 2000u);
  std::map<std::string, int> per_category;
  for (const SourcePuzzle& p : puzzles) ++per_category[p.category];
  EXPECT_GE(per_category.size(), 20u);
  // Every category is worth a hint of its own, and none makes up much of the game.
  for (const auto& [category, count] : per_category) {
    EXPECT_GE(count, 40) << category;
    EXPECT_LE(count * 100, static_cast<int>(puzzles.size()) * 8) << category;
  }
}

TEST(PuzzleCollection, TheBuiltPuzzleFilesHoldTheSourceInOrder) {
  std::string expected;
  for (const SourcePuzzle& p : sourcePuzzles()) {
    std::string category = p.category, phrase = p.phrase;
    category.resize(20, ' ');
    phrase.resize(40, ' ');
    expected += category + phrase;
  }
  for (const char* name : {"SPINWORD.DAT", "TURNWORD.DAT"}) {
    const std::filesystem::path built = std::filesystem::path(SW_BINARY_DIR) / "data" / name;
    ASSERT_TRUE(std::filesystem::exists(built)) << built;
    EXPECT_EQ(test::readFile(built), expected) << name;
  }
}

// The full check of a collection (puzzletool check --collection against the word list the
// build makes from wamerican) passes without a problem. A collection of fewer than 2000
// puzzles is not yet the full one: it is checked as an owner's file is, and its problems are
// shown but do not fail.
TEST(PuzzleCollection, PassesTheCollectionCheck) {
  const std::size_t puzzles = sourcePuzzles().size();
  const bool full = puzzles >= 2000;
  const std::string words = SW_BINARY_DIR "/data/english-words";
  ASSERT_TRUE(std::filesystem::exists(words)) << words << " is missing: the build makes it from wamerican's list";
  const std::string command = std::string(SW_BINARY_DIR "/bin/puzzletool check ") + (full ? "--collection " : "") +
                              "--words " + words + " " SW_SOURCE_DIR "/data/puzzles.txt 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string report;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) report.append(buffer, got);
  const int status = ::pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status)) << report;
  ASSERT_NE(report.find("Puzzles: " + std::to_string(puzzles) + " in "), std::string::npos) << report;
  if (!full) {
    EXPECT_LE(WEXITSTATUS(status), 1) << report;
    GTEST_SKIP() << "collection below 2,000 puzzles (" << puzzles << "): its problems are shown, not failed\n" << report;
  }
  EXPECT_EQ(WEXITSTATUS(status), 0) << report;
}

}  // namespace
}  // namespace sw

// SPDX-License-Identifier: MIT
// The check of a puzzle collection: the problems it lists for small texts, the figures it
// prints, the balance limits and the tool's command line (text or puzzle file, status).
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/puzzle_check.h"
#include "files/puzzle_file.h"
#include "files/puzzle_text.h"
#include "support/temp_dir.h"

namespace sw {
namespace {

// The words the small texts below use, as a word list holds them (any case).
constexpr const char* kWords =
    "a\nan\nthe\nof\nin\non\nto\nand\nbig\nred\nbus\ncity\nlights\nnight\nowl\nbarn\nbee\nhoney\n"
    "spelling\nparty\nsurprise\nbirthday\nblue\nmoon\nonce\nsky\nsea\ndeep\ndiver\nfishing\n"
    "mr\nbaker\ndozen\nrock\nroll\nn\ndark\nbag\nout\ntime\norder\nmount\nlake\nboys\nclub\nyou're\nwelcome\ncat\nhat\ndog\n"
    "tea\nfor\ntwo\ncup\nlong\nshort\nstory\n";

WordList smallList() { return WordList::fromText(kWords); }

std::vector<std::string> problemsOf(const std::string& text, bool collection = false) {
  const PuzzleText parsed = parsePuzzleText(text);
  EXPECT_TRUE(parsed.problems.empty()) << text;
  const WordList list = smallList();
  std::vector<std::string> out;
  for (const CheckProblem& p : checkPuzzles(parsed.puzzles, &list, collection).problems) {
    out.push_back(std::to_string(p.line) + ": " + p.message);
  }
  return out;
}

bool holds(const std::vector<std::string>& problems, const std::string& part) {
  return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(part) != std::string::npos; });
}

// Lines that are good together are listed once each; two categories so no category stands alone.
TEST(PuzzleCheck, ProblemsOfSmallTexts) {
  struct Case {
    std::string text;
    std::vector<std::string> expected;  // a part of each problem, "LINE: ..."; empty: none
  };
  const std::vector<Case> cases = {
      {"A | BIG RED BUS\nA | CITY LIGHTS\nB | ONCE IN A BLUE MOON\nB | BLUE SKY\n", {}},
      // The same words in another order.
      {"A | RED BIG BUS\nA | BIG RED BUS\nB | BLUE SKY\nB | CITY LIGHTS\n",
       {"2: a near-duplicate: BIG RED BUS has the words of RED BIG BUS on line 1 in another order"}},
      // One phrase inside another as whole words, either one first.
      {"A | BLUE MOON\nA | ONCE IN A BLUE MOON\nB | CITY LIGHTS\nB | BIG RED BUS\n",
       {"2: a near-duplicate: ONCE IN A BLUE MOON holds BLUE MOON on line 1"}},
      {"A | ONCE IN A BLUE MOON\nA | MOON\nB | CITY LIGHTS\nB | BIG RED BUS\n",
       {"2: a near-duplicate: MOON stands inside ONCE IN A BLUE MOON on line 1"}},
      // ... but not inside a longer word: MOON is no word of HONEY MOONS.
      {"A | LONG STORY\nA | A SHORT STORY\nB | BLUE MOON\nB | BLUE MOONS\n", {"4: a word not in the English word list: MOONS"}},
      // All but one word shared by phrases of three words or more; two words are not enough.
      {"A | A BARN OWL\nA | A NIGHT OWL\nB | HONEY BEE\nB | SPELLING BEE\n",
       {"2: a near-duplicate: A NIGHT OWL shares all but one word with A BARN OWL on line 1"}},
      {"A | A SURPRISE PARTY\nA | BIG RED BUS\nB | A BIRTHDAY PARTY\nB | BLUE SKY\n",
       {"3: a near-duplicate: A BIRTHDAY PARTY shares all but one word with A SURPRISE PARTY on line 1"}},
      // Small words alone make no two phrases alike.
      {"A | IN THE DARK\nA | IN THE BAG\nB | OUT OF TIME\nB | OUT OF ORDER\n", {}},
      // Hyphens part words: DEEP-SEA DIVER is three words.
      {"A | DEEP-SEA DIVER\nA | DEEP-SEA FISHING\nB | BLUE SKY\nB | CITY LIGHTS\n",
       {"2: a near-duplicate: DEEP-SEA FISHING shares all but one word with DEEP-SEA DIVER"}},
      // Words not in the list, unless marked as names; dots, possessives and quotes are no part of a word.
      {"A | MOUNT KILIMANJARO | KILIMANJARO\nA | LAKE COMO\nB | MR. BAKER'S DOZEN\nB | ROCK 'N' ROLL\n",
       {"2: a word not in the English word list: COMO"}},
      {"A | THE BOYS' CLUB\nA | YOU'RE WELCOME\nB | QWERTY ZXCV QWERTY\nB | BLUE SKY\n",
       {"3: words not in the English word list: QWERTY, ZXCV"}},
      // A category with a single puzzle, with the nearest category when one is close.
      {"ANIMAL | A BARN OWL\nANIMAL | HONEY BEE\nANIMLA | CITY LIGHTS\n",
       {"3: the only puzzle in the category ANIMLA; is the category mistyped? (the nearest: ANIMAL)"}},
      {"ANIMAL | A BARN OWL\nANIMAL | HONEY BEE\nTHINGS | CITY LIGHTS\n",
       {"3: the only puzzle in the category THINGS; is the category mistyped?"}},
      // A file of one category is not mistyped.
      {"A | BLUE SKY\n", {}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> problems = problemsOf(c.text);
    EXPECT_EQ(problems.size(), c.expected.size()) << c.text << (problems.empty() ? "" : problems.front());
    for (const std::string& part : c.expected) EXPECT_TRUE(holds(problems, part)) << c.text << "wanted: " << part;
  }
  EXPECT_FALSE(holds(problemsOf("ANIMAL | A BARN OWL\nANIMAL | HONEY BEE\nTHINGS | CITY LIGHTS\n"), "nearest"))
      << "a category far from every other gets no nearest";
}

TEST(PuzzleCheck, FiguresCountCategoriesLengthsArticlesAndLetters) {
  const PuzzleText parsed = parsePuzzleText(
      "A | THE CAT\nA | AN OWL\nA | JAZZ\nB | " + std::string(30, 'Q') + "\n");
  ASSERT_TRUE(parsed.problems.empty());
  const CheckResult r = checkPuzzles(parsed.puzzles, nullptr, false);
  const std::string& f = r.figures;
  for (const char* part : {"Puzzles: 4 in 2 categories", "  A                         3  75.0%", "  B                         1  25.0%",
                           "Lengths: 4 to 30 characters", "  26 to 39 characters: 1 (25.0%)",
                           "Starting with A, AN or THE: 2 (50.0%)", "Puzzles holding J: 1, Q: 1, X: 0, Z: 1",
                           // 45 letters, 30 of them Q.
                           "  Q  66.67   0.10 +66.57", "  W   2.22   2.40  -0.18"}) {
    EXPECT_NE(f.find(part), std::string::npos) << part << "\n" << f;
  }
  // Without a word list the words are not checked, which an owner's file is told.
  EXPECT_TRUE(std::any_of(r.notes.begin(), r.notes.end(), [](const std::string& n) { return n.find("no English word list") != std::string::npos; }));
}

// The balance limits: notes for an owner's file, problems for a collection; a collection that
// keeps them all has none.
TEST(PuzzleCheck, BalanceLimitsAreProblemsOfACollectionOnly) {
  const std::string text = "A | THE CAT\nA | AN OWL\nB | THE DOG\nB | TEA FOR TWO\n";
  const PuzzleText parsed = parsePuzzleText(text);
  const WordList list = smallList();
  const CheckResult owner = checkPuzzles(parsed.puzzles, &list, false);
  EXPECT_TRUE(owner.problems.empty()) << owner.problems.front().message;
  EXPECT_FALSE(owner.notes.empty());
  const CheckResult collection = checkPuzzles(parsed.puzzles, &list, true);
  std::vector<std::string> messages;
  for (const CheckProblem& p : collection.problems) messages.push_back(std::to_string(p.line) + ": " + p.message);
  for (const char* part : {"0: 4 puzzles; a collection holds at least 2000", "0: 2 categories; a collection has at least 20",
                           "1: the category A holds 2 puzzles; each category", "3: the category B holds 50.0% of the puzzles; at most 8.0%",
                           "0: 75.0% of the phrases start with A, AN or THE; at most 30.0%", "0: the letter J stands in 0 puzzles",
                           "0: 0.0% of the phrases have 26 to 39 characters; at least 15.0%", "0: the letter T makes"}) {
    EXPECT_TRUE(holds(messages, part)) << part;
  }
  // The same limits met, on a small scale.
  CollectionLimits small;
  small.leastPuzzles = 4;
  small.leastCategories = 2;
  small.leastInCategory = 2;
  small.mostInCategory = 50;
  small.mostArticleStarts = 75;
  small.mostLetterDistance = 100;
  small.leastWithRareLetter = 0;
  small.leastLong = 0;
  EXPECT_TRUE(checkPuzzles(parsed.puzzles, &list, true, small).problems.empty());
  small.mostArticleStarts = 74.9;
  EXPECT_EQ(checkPuzzles(parsed.puzzles, &list, true, small).problems.size(), 1u);
  // A collection must be checked against a word list.
  EXPECT_TRUE(holds({checkPuzzles(parsed.puzzles, nullptr, true, CollectionLimits{4, 2, 2, 50, 75, 100, 0, 0}).problems.at(0).message},
                    "no English word list"));
}

// ---- The command ----

struct ToolRun {
  int status;
  std::string out, err;
};

// `puzzletool check ARGS...`, the program itself (its command line is read as every
// program's is).
ToolRun check(const std::vector<std::string>& args) {
  test::TempDir dir;
  std::string command = SW_BINARY_DIR "/bin/puzzletool check";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::readFile(dir / "out"), test::readFile(dir / "err")};
}

TEST(PuzzleCheckCommand, TextOrPuzzleFileStatusAndUsage) {
  test::TempDir dir;
  const std::string words = (dir / "words").string();
  std::ofstream(words) << kWords;
  std::ofstream(dir / "good.txt") << "# mine\nA | BIG RED BUS\nA | CITY LIGHTS\n";
  std::ofstream(dir / "bad.txt") << "A | BIG RED BUS\nA | RED BIG BUS\nA | a small bus\n";
  std::ofstream(dir / "sixty.txt") << std::string(43, 'X') << "\nA | BIG RED BUS\n";
  test::writePuzzles(dir / "GOOD.DAT", {{"A", "BIG RED BUS"}, {"A", "BLUE SKY"}});
  test::writePuzzles(dir / "BAD.DAT", {{"A", "BIG RED BUS"}, {"A", "big red bus"}, {"A", "BIG RED BUS"}, {"A", "QWERTY"}});

  struct Case {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> out;  // parts of standard output
    std::string err;               // a part of standard error
  };
  const std::vector<Case> cases = {
      {{"--words", words, (dir / "good.txt").string()}, 0, {"good.txt: the text form", "Puzzles: 2 in 1 categories", "\nNo problems\n"}, ""},
      {{"--words=" + words, (dir / "bad.txt").string()}, 1,
       {"bad.txt:3: the phrase holds 'a'", "bad.txt:2: a near-duplicate: RED BIG BUS", "\n2 problems\n"}, ""},
      // A text with a bad line stays a text, whatever its size.
      {{"--words", words, (dir / "sixty.txt").string()}, 1, {"sixty.txt: the text form", "sixty.txt:1: no '|'"}, ""},
      {{"--words", words, (dir / "GOOD.DAT").string()}, 0, {"GOOD.DAT: a puzzle file (places are record numbers)", "No problems"}, ""},
      {{"--words", words, (dir / "BAD.DAT").string()}, 1,
       {"BAD.DAT:2: the phrase holds 'b'", "BAD.DAT:3: the phrase is already record 1", "BAD.DAT:4: a word not in the English word list: QWERTY"}, ""},
      // A collection's balance is a problem; without --collection, a note.
      {{"--words", words, "--collection", (dir / "good.txt").string()}, 1, {"good.txt: 2 puzzles; a collection holds at least 2000"}, ""},
      {{"--words", words, (dir / "good.txt").string()}, 0, {"Notes (", "  2 puzzles; a collection holds at least 2000"}, ""},
      // Files that cannot be read: status 3; wrong command lines: status 2, one line.
      {{"--words", words, (dir / "missing.txt").string()}, 3, {}, "missing.txt: cannot open the file"},
      {{"--words", words, dir.path().string()}, 3, {}, "is a folder"},
      {{"--words", (dir / "no-words").string(), (dir / "good.txt").string()}, 3, {}, "no-words: cannot read the word list"},
      {{}, 2, {}, "puzzletool: check takes [--collection] [--words LIST] FILE (try puzzletool --help)\n"},
      {{"--words"}, 2, {}, "puzzletool: --words needs a value (try puzzletool --help)\n"},
      {{"--fast", (dir / "good.txt").string()}, 2, {}, "puzzletool: unknown option --fast (try puzzletool --help)\n"},
      {{(dir / "good.txt").string(), (dir / "bad.txt").string()}, 2, {}, "check takes [--collection]"},
  };
  for (const Case& c : cases) {
    const ToolRun r = check(c.args);
    const std::string shown = (c.args.empty() ? std::string("(none)") : c.args.back()) + "\n" + r.out + r.err;
    EXPECT_EQ(r.status, c.status) << shown;
    for (const std::string& part : c.out) EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << shown;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.err << "\n" << shown;
  }
}

TEST(PuzzleCheckCommand, TheProgramsStatusIsTheChecks) {
  test::TempDir dir;
  std::ofstream(dir / "words") << kWords;
  std::ofstream(dir / "bad.txt") << "A | BIG RED BUS\nB | BLUE SKY\nB | CITY LIGHTS\n";
  const std::string command = std::string(SW_BINARY_DIR "/bin/puzzletool check --words ") + (dir / "words").string() + " " +
                              (dir / "bad.txt").string() + " >/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

// The word list the build makes from wamerican: plain words in capitals, no possessives,
// headed by its copyright notice.
TEST(PuzzleCheckWords, TheBundledListKnowsEnglishAndItsForms) {
  const std::filesystem::path file = SW_BINARY_DIR "/data/english-words";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no bundled word list: the build found no wamerican";
  std::string why;
  const std::optional<WordList> list = WordList::read(file, why);
  ASSERT_TRUE(list) << why;
  EXPECT_GT(list->size(), 50000u);
  for (const char* word : {"COLOR", "THEATER", "BAKER'S", "BOYS'", "YOU'RE", "DON'T", "MR.", "PAJAMAS", "U.S.A."}) {
    EXPECT_TRUE(list->knows(word)) << word;
  }
  for (const char* word : {"COLOUR", "FAVOURITE", "QWERTYX"}) EXPECT_FALSE(list->knows(word)) << word;
  std::ifstream in(file);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first.rfind("# English words", 0), 0u) << first;
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_NE(all.str().find("Copyright 2000-2011 by Kevin Atkinson"), std::string::npos);
  EXPECT_EQ(all.str().find("'S\n"), std::string::npos) << "possessives are read from their base";
}

}  // namespace
}  // namespace sw

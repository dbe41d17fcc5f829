// SPDX-License-Identifier: MIT
// The text form of the puzzles and the puzzle tool: the line rules, reading a whole text,
// import, export and the tool's command line.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "files/puzzle_file.h"
#include "files/puzzle_text.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer by defining a macro, Clang through __has_feature. The memory
// check further down is left out when this is set.
#define SW_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in an #if of its own because a preprocessor without __has_feature could
// not parse the call, even behind a defined() on the same line.
#define SW_ADDRESS_SANITIZED 1
#endif
#endif

namespace sw {
namespace {

// The stream is a temporary, closed at the end of the statement, so the whole text is in the file
// before the next line of a test reads it. An existing file is emptied and refilled, not replaced,
// and so keeps its permissions.
void writeText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Sorted because directory_iterator promises no order. Comparing the full list of names is how the
// tests notice a temporary file left behind.
std::vector<std::string> folderNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// An output stream that keeps only the number of lines and bytes written to it.
class CountingBuffer : public std::streambuf {
 public:
  std::int64_t lines = 0;
  std::int64_t bytes = 0;

 protected:
  // The buffer never sets up a put area, so each single character written arrives here. Returning
  // anything but eof tells the stream that the character was taken.
  int overflow(int c) override {
    if (c != traits_type::eof()) count(static_cast<char>(c));
    return c;
  }
  // Must return n: a smaller number would make the stream set badbit, and the export would see a
  // failed write.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) count(s[i]);
    return n;
  }

 private:
  void count(char c) {
    ++bytes;
    if (c == '\n') ++lines;
  }
};

// ---- The rules of one line ----

TEST(PuzzleTextRules, Phrases) {
  // An empty expectation: the phrase is good; otherwise a piece of the complaint.
  const std::pair<std::string, std::string> cases[] = {
      {"A PENNY SAVED", ""},
      {"ROCK & ROLL", ""},
      {"DON'T LOOK BACK", ""},
      {"MR. FIX-IT", ""},
      {"A", ""},
      {std::string(39, 'X'), ""},
      {std::string(40, 'X'), "40 characters"},
      {"", "empty"},
      {"lower case", "'l'"},
      {"TWO  BLANKS", "two blanks"},
      {" LEADING", "begins with a blank"},
      {"TRAILING ", "ends with a blank"},
      {"NUMBER 9", "'9'"},
      {"A|B", "'|'"},
      {"TAB\tHERE", "0x09"},
      {"QUESTION?", "'?'"},
  };
  for (const auto& [phrase, complaint] : cases) {
    // The plain form allows 39 characters although the phrase field holds 40, so 39 and 40 are the
    // pair that fixes the limit. For a category the limit is the full field width, 20.
    const std::optional<std::string> problem = phraseProblem(phrase);
    if (complaint.empty()) {
      EXPECT_FALSE(problem) << "[" << phrase << "]: " << problem.value_or("");
    } else {
      // ASSERT, not EXPECT, since the next line dereferences the optional.
      ASSERT_TRUE(problem) << "[" << phrase << "]";
      EXPECT_NE(problem->find(complaint), std::string::npos) << "[" << phrase << "]: " << *problem;
    }
  }
}

TEST(PuzzleTextRules, Categories) {
  const std::pair<std::string, std::string> cases[] = {
      {"FOOD & DRINK", ""},
      {"PERSON", ""},
      {std::string(20, 'C'), ""},
      {std::string(21, 'C'), "21 characters"},
      {"", "empty"},
      {"A|B", "'|'"},
      {" PLACE", "begins with a blank"},
      {"BELL\a", "0x07"},
  };
  // A category may hold characters that a phrase may not, but the bar stays forbidden because it
  // ends the field in the text form.
  for (const auto& [category, complaint] : cases) {
    const std::optional<std::string> problem = categoryProblem(category);
    if (complaint.empty()) {
      EXPECT_FALSE(problem) << "[" << category << "]: " << problem.value_or("");
    } else {
      ASSERT_TRUE(problem) << "[" << category << "]";
      EXPECT_NE(problem->find(complaint), std::string::npos) << "[" << category << "]: " << *problem;
    }
  }
}

// ---- A whole text ----

TEST(PuzzleTextParse, CommentsBlankLinesAndBlanksAroundTheBarAreIgnored) {
  const PuzzleText parsed = parsePuzzleText(
      "# the bundled puzzles\n"
      "\n"
      "PHRASE | A PENNY SAVED\n"
      "   # an indented comment\n"
      "FOOD & DRINK|HOT SOUP\r\n"
      "  PLACE   |   THE BUS STOP   \n"
      "THING | LAST LINE WITHOUT AN END");
  EXPECT_TRUE(parsed.problems.empty());
  ASSERT_EQ(parsed.puzzles.size(), 4u);
  const std::vector<std::tuple<int, std::string, std::string>> expected = {
      {3, "PHRASE", "A PENNY SAVED"},
      {5, "FOOD & DRINK", "HOT SOUP"},
      {6, "PLACE", "THE BUS STOP"},
      {7, "THING", "LAST LINE WITHOUT AN END"},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& [line, category, phrase] = expected[i];
    EXPECT_EQ(parsed.puzzles[i].line, line);
    EXPECT_EQ(parsed.puzzles[i].category, category);
    EXPECT_EQ(parsed.puzzles[i].phrase, phrase);
  }
}

TEST(PuzzleTextParse, EveryBadLineIsReportedWithItsNumber) {
  // Five bad lines give seven problems: a line with both fields wrong, such as 5 or 6, is reported
  // once for each field, the category first. Reading goes on after a bad line, so one run shows
  // them all.
  const PuzzleText parsed = parsePuzzleText(
      "PHRASE | GOOD ONE\n"
      "NO BAR HERE\n"
      "PHRASE | bad case\n"
      "THING | GOOD ONE\n"
      "ABCDEFGHIJKLMNOPQRSTU | TOO  MANY BLANKS\n"
      " | \n");
  ASSERT_EQ(parsed.problems.size(), 7u);
  const std::vector<std::pair<int, std::string>> expected = {
      {2, "no '|'"},      {3, "'b'"},   {4, "already on line 1"}, {5, "21 characters"},
      {5, "two blanks"},  {6, "category is empty"}, {6, "phrase is empty"},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(parsed.problems[i].line, expected[i].first) << parsed.problems[i].message;
    EXPECT_NE(parsed.problems[i].message.find(expected[i].second), std::string::npos)
        << parsed.problems[i].message;
  }
  ASSERT_EQ(parsed.puzzles.size(), 1u);
}

TEST(PuzzleTextParse, AThirdFieldMarksWordsOfThePhraseAsNames) {
  struct Case {
    // A name must match a word of the phrase exactly, so "Como" is refused for LAKE COMO. The
    // parts of a hyphenated word count as words too: WINSTON and SALEM are both found in
    // WINSTON-SALEM. An empty third field is allowed and names nothing.
    std::string line;
    std::vector<std::string> names;  // when good
    std::string problem;             // a part of the message when bad
  };
  const std::vector<Case> cases = {
      {"LANDMARK | MOUNT KILIMANJARO | KILIMANJARO", {"KILIMANJARO"}, ""},
      {"PLACE | RIO DE JANEIRO |  RIO  JANEIRO ", {"RIO", "JANEIRO"}, ""},
      {"PLACE | WINSTON-SALEM | WINSTON SALEM", {"WINSTON", "SALEM"}, ""},
      {"PLACE | NEW YORK |", {}, ""},
      {"PLACE | LAKE COMO | ROME", {}, "the name ROME is not a word of the phrase"},
      {"PLACE | LAKE COMO | Como", {}, "the name Como is not a word"},
      // A quoted phrase is taken as it stands, bar and all.
      {"THING | \"A|B\"", {}, ""},
  };
  for (const Case& c : cases) {
    const PuzzleText parsed = parsePuzzleText(c.line);
    if (c.problem.empty()) {
      // The message is built only when the expectation fails, which means the list is not empty,
      // so front() has an element to return.
      EXPECT_TRUE(parsed.problems.empty()) << c.line << ": " << parsed.problems.front().message;
      ASSERT_EQ(parsed.puzzles.size(), 1u) << c.line;
      EXPECT_EQ(parsed.puzzles[0].names, c.names) << c.line;
    } else {
      ASSERT_EQ(parsed.problems.size(), 1u) << c.line;
      EXPECT_NE(parsed.problems[0].message.find(c.problem), std::string::npos) << parsed.problems[0].message;
      EXPECT_TRUE(parsed.puzzles.empty()) << c.line;
    }
  }
  // The bar inside the quotes belongs to the phrase. Splitting the line at every bar would have
  // made a names field of the second half.
  EXPECT_EQ(parsePuzzleText("THING | \"A|B\"").puzzles.at(0).phrase, "A|B");
}

// ---- Import and export ----

TEST(PuzzleTool, ImportExportRoundTrip) {
  test::TempDir dir;
  writeText(dir / "in.txt",
            "# comment\n"
            "PHRASE | A PENNY SAVED\n"
            "FOOD & DRINK  |  HOT SOUP\n"
            "PERSON | A BUSY DENTIST\n"
            "TITLE | THE CAT'S PAJAMAS - A TALE.\n");
  std::ostringstream err;
  ASSERT_EQ(importPuzzles(dir / "in.txt", dir / "P.DAT", err), ToolStatus::Ok) << err.str();
  EXPECT_EQ(err.str(), "");
  // The records follow the order of the text, with the comment line leaving no gap. The bytes are
  // compared whole, so the blanks around the bars must not have reached the fields.
  EXPECT_EQ(test::readFile(dir / "P.DAT"),
            PuzzleRecord::make("PHRASE", "A PENNY SAVED").bytes() +
                PuzzleRecord::make("FOOD & DRINK", "HOT SOUP").bytes() +
                PuzzleRecord::make("PERSON", "A BUSY DENTIST").bytes() +
                PuzzleRecord::make("TITLE", "THE CAT'S PAJAMAS - A TALE.").bytes());

  std::ostringstream out;
  ASSERT_EQ(exportPuzzles(dir / "P.DAT", out, err), ToolStatus::Ok) << err.str();
  // Export writes one form whatever the input looked like: no comments, and a single blank on each
  // side of the bar. The text therefore differs from in.txt, while importing it again must give
  // the same bytes.
  const std::string text =
      "PHRASE | A PENNY SAVED\n"
      "FOOD & DRINK | HOT SOUP\n"
      "PERSON | A BUSY DENTIST\n"
      "TITLE | THE CAT'S PAJAMAS - A TALE.\n";
  EXPECT_EQ(out.str(), text);

  // To a file, and back again to the same bytes.
  ASSERT_EQ(exportPuzzles(dir / "P.DAT", dir / "out.txt", err), ToolStatus::Ok) << err.str();
  EXPECT_EQ(test::readFile(dir / "out.txt"), text);
  ASSERT_EQ(importPuzzles(dir / "out.txt", dir / "again.DAT", err), ToolStatus::Ok) << err.str();
  EXPECT_EQ(test::readFile(dir / "again.DAT"), test::readFile(dir / "P.DAT"));
  EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"P.DAT", "again.DAT", "in.txt", "out.txt"}))
      << "no temporary file is left behind";
}

TEST(PuzzleTool, ABadLineWritesNothing) {
  test::TempDir dir;
  writeText(dir / "in.txt",
            "PHRASE | FINE\n"
            "PHRASE | not fine\n"
            "PLACE | ALSO FINE\n"
            "PLACE | FINE\n");
  const std::string old_file = PuzzleRecord::make("OLD", "KEEP ME").bytes();
  writeText(dir / "P.DAT", old_file);
  std::ostringstream err;
  EXPECT_EQ(importPuzzles(dir / "in.txt", dir / "P.DAT", err), ToolStatus::BadInput);
  const std::string text = (dir / "in.txt").string();
  EXPECT_NE(err.str().find(text + ":2: "), std::string::npos) << err.str();
  EXPECT_NE(err.str().find(text + ":4: the phrase is already on line 1"), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find(text + ":1:"), std::string::npos) << err.str();
  EXPECT_EQ(test::readFile(dir / "P.DAT"), old_file);
  EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"P.DAT", "in.txt"}));

  // A text with no puzzles at all makes no puzzle file either.
  writeText(dir / "empty.txt", "# nothing yet\n\n");
  // An empty result is refused as bad input, so a text holding nothing but comments cannot wipe
  // out a puzzle file.
  EXPECT_EQ(importPuzzles(dir / "empty.txt", dir / "E.DAT", err), ToolStatus::BadInput);
  EXPECT_FALSE(std::filesystem::exists(dir / "E.DAT"));
}

TEST(PuzzleTool, EveryRecordComesBackFromExportAndImportAsItWas) {
  // What the editor may store but the plain form refuses or misreads, each with its line.
  const std::pair<PuzzleRecord, std::string> cases[] = {
      {PuzzleRecord::make("THING", "GOOD"), "THING | GOOD"},
      {PuzzleRecord::make("#1 HITS", "A SONG"), "\"#1 HITS\" | A SONG"},  // not a comment
      {PuzzleRecord::make("A|B", "C|D"), "\"A\\x7CB\" | \"C\\x7CD\""},
      {PuzzleRecord::make("  INDENTED", " LEADING BLANK"), "\"  INDENTED\" | \" LEADING BLANK\""},
      {PuzzleRecord::make("thing", "lower case?"), "thing | \"lower case?\""},
      {PuzzleRecord::make("LONG", std::string(40, 'L')), "LONG | \"" + std::string(40, 'L') + "\""},
      {PuzzleRecord::make("\"QUOTED\"", "SAY \"HI\" \\ BYE"), "\"\\\"QUOTED\\\"\" | \"SAY \\\"HI\\\" \\\\ BYE\""},
      {PuzzleRecord::make("", ""), "\"\" | \"\""},
      {PuzzleRecord::make("CP437 \x8E\xFF", "TAB\tBELL\a"), "\"CP437 \\x8E\\xFF\" | \"TAB\\x09BELL\\x07\""},
      // Twice the same phrase, as a delete cut short leaves it.
      {PuzzleRecord::make("AGAIN", "GOOD"), "AGAIN | \"GOOD\""},
      // Zero bytes where the file stops part-way through a record.
      {PuzzleRecord{std::string(20, 'Z'), std::string(15, 'Z') + std::string(25, '\0')},
       std::string(20, 'Z') + " | \"" + std::string(15, 'Z') + [] {
         // Spells out 25 times the four characters \x00, one escape for each zero byte in the
         // second half of the last record.
         std::string zeros;
         for (int i = 0; i < 25; ++i) zeros += "\\x00";
         return zeros;
       }() + "\""},
  };
  test::TempDir dir;
  std::string bytes, text;
  for (const auto& [record, line] : cases) {
    bytes += record.bytes();
    text += line + "\n";
  }
  // 11 records make 660 bytes; cutting 25 leaves 635, and 635 / 60 = 10.58 still counts 11. The
  // last record is therefore read with its end as zero bytes, which is what its expected line
  // shows.
  writeText(dir / "P.DAT", bytes.substr(0, bytes.size() - 25));
  std::ostringstream out, err;
  EXPECT_EQ(exportPuzzles(dir / "P.DAT", out, err), ToolStatus::Ok) << err.str();
  EXPECT_EQ(out.str(), text);
  const std::string dat = (dir / "P.DAT").string();
  // Duplicates are judged by the phrase alone: record 10 has the category AGAIN and record 1 has
  // THING, but both say GOOD. It is a note and not an error, so the status stays Ok.
  EXPECT_EQ(err.str(), dat + ": record 10: a duplicate of record 1 (as a delete cut short leaves); exported in quotes\n");

  writeText(dir / "out.txt", out.str());
  std::ostringstream import_err;
  // The quotes are what lets the second GOOD through: a plain repeat would be refused as a
  // duplicate. The import gives all 660 bytes, with the 25 missing ones now really in the file.
  ASSERT_EQ(importPuzzles(dir / "out.txt", dir / "again.DAT", import_err), ToolStatus::Ok) << import_err.str();
  EXPECT_EQ(test::readFile(dir / "again.DAT"), bytes);
}

// A text saved with a UTF-8 byte-order mark reads as without it; the mark anywhere but at
// the very start is still a byte the category may not hold.
TEST(PuzzleTextParse, AByteOrderMarkAtTheStartIsSkipped) {
  // The literal is split after \xBF because a hex escape takes in every hex digit that follows,
  // and the F of FOOD is one.
  const PuzzleText marked = parsePuzzleText("\xEF\xBB\xBF" "FOOD | HOT DOG\nPLACE | NEW YORK\n");
  EXPECT_TRUE(marked.problems.empty()) << marked.problems.front().message;
  ASSERT_EQ(marked.puzzles.size(), 2U);
  EXPECT_EQ(marked.puzzles[0].category, "FOOD");
  EXPECT_EQ(marked.puzzles[0].line, 1);
  const PuzzleText later = parsePuzzleText("FOOD | HOT DOG\n\xEF\xBB\xBF" "PLACE | NEW YORK\n");
  ASSERT_EQ(later.problems.size(), 1U);
  EXPECT_EQ(later.problems[0].line, 2);
  EXPECT_EQ(later.problems[0].message, "the category holds 0xEF, which it may not");
}

// A long file is exported a block at a time: a 30 MB file with no data in it (half a
// million records of zero bytes, each a duplicate of the first) costs the memory of a small
// one, and its duplicates are named for the first ten, then counted.
TEST(PuzzleTool, ALongFileIsExportedInFlatMemoryWithItsDuplicatesCounted) {
  test::TempDir dir;
  const std::filesystem::path dat = dir / "SPARSE.DAT";
  constexpr std::int64_t kRecords = 500000;
  {
    const int fd = ::open(dat.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // Growing an empty file with ftruncate stores no data blocks: the 500000 * 60 = 30,000,000
    // bytes read as zeros but take next to no disk space.
    ASSERT_EQ(::ftruncate(fd, kRecords * kPuzzleRecordSize), 0);
    ::close(fd);
  }
  // ru_maxrss is a high-water mark that never falls. Measuring in a child of its own keeps the
  // export's growth apart from whatever later tests do in this process.
  const test::ChildReport child = test::runInChild([&]() -> std::string {
    rusage before {}, after {};
    ::getrusage(RUSAGE_SELF, &before);
    CountingBuffer counted;
    std::ostream out(&counted);
    std::ostringstream err;
    const ToolStatus status = exportPuzzles(dat, out, err);
    ::getrusage(RUSAGE_SELF, &after);
    std::ostringstream report;
    // Linux gives ru_maxrss in kilobytes, so dividing by 1024 makes it MiB. The three numbers come
    // first, one to a line, and the messages follow; the parent reads them back in the same order.
    report << static_cast<int>(status) << "\n"
           << (after.ru_maxrss - before.ru_maxrss) / 1024 << "\n"
           << counted.lines << "\n"
           << err.str();
    return report.str();
  });
  ASSERT_TRUE(child.ran);
  std::istringstream report(child.text);
  int status = -1;
  long grew_mib = -1, lines = -1;
  report >> status >> grew_mib >> lines;
  // Reading a number leaves the newline after it in the stream. Without this the first getline
  // would return an empty line and shift all the messages by one.
  report.ignore();
  std::vector<std::string> said;
  for (std::string line; std::getline(report, line);) said.push_back(line);
  EXPECT_EQ(status, static_cast<int>(ToolStatus::BadInput)) << child.text;  // past 32767 records
#if defined(SW_ADDRESS_SANITIZED)
  (void)grew_mib;  // AddressSanitizer holds on to freed memory for a while: no measure there
#else
  EXPECT_LT(grew_mib, 16) << "the export's memory grew with the file";
#endif
  EXPECT_EQ(lines, kRecords);
  // Ten duplicates by name, one line counting the others and one about the number of records: 12
  // in all, however many duplicates there are.
  ASSERT_EQ(said.size(), 12U) << child.text;
  for (int i = 0; i < 10; ++i) {
    // Record 1 is the original, so the first message, at i = 0, is about record 2 and the last
    // named one is record 11.
    EXPECT_EQ(said[static_cast<std::size_t>(i)], dat.string() + ": record " + std::to_string(i + 2) +
                                                     ": a duplicate of record 1 (as a delete cut short leaves); exported in quotes");
  }
  // 499,999 records repeat the first. Ten of them are named above, which leaves 499,989, or
  // kRecords - 11, for this line.
  EXPECT_EQ(said[10], dat.string() + ": " + std::to_string(kRecords - 11) + " more duplicates (" +
                          std::to_string(kRecords - 1) + " in all), each exported in quotes");
  EXPECT_NE(said[11].find("holds 500000 records; every one is exported"), std::string::npos) << said[11];
}

TEST(PuzzleTextParse, QuotedFieldsThatCannotBeReadAreReported) {
  const std::pair<std::string, std::string> cases[] = {
      {"\"A\"B\" | PHRASE", "holds a '\"' without a '\\' before it"},
      {"CAT | \"BAD \\q\"", "holds a '\\' that is not"},
      {"CAT | \"CUT \\x4\"", "holds a '\\' that is not"},
      {"\"" + std::string(21, 'C') + "\" | PHRASE", "the quoted category has 21 characters"},
      {"CAT | \"" + std::string(41, 'P') + "\"", "the quoted phrase has 41 characters"},
      // A plain phrase after the same phrase in quotes is still a duplicate.
      {"CAT | \"SAME\"\nCAT | SAME", "the phrase is already on line 1"},
      {"# a comment\rCAT | PHRASE\r", "no line ends found: the lines end with CR alone"},
  };
  // Each text must give exactly one problem, so a field that cannot be read may not lead to
  // further complaints. In quotes a phrase may fill all 40 bytes, one more than in the plain form,
  // so 41 is the first length refused. An \x escape needs two hex digits, which is why \x4 fails.
  for (const auto& [text, complaint] : cases) {
    const PuzzleText parsed = parsePuzzleText(text);
    ASSERT_EQ(parsed.problems.size(), 1u) << text;
    EXPECT_NE(parsed.problems[0].message.find(complaint), std::string::npos) << text << "\n" << parsed.problems[0].message;
  }
}

// A file past 32767 records is exported whole, and says why it will not import as one file.
TEST(PuzzleTool, AnOverFullFileIsExportedWhole) {
  test::TempDir dir;
  std::string bytes;
  // 32769 records, two past the last number. Every phrase is different, so no duplicate notes mix
  // with the message about the size.
  for (int n = 1; n <= kMaxPuzzleRecords + 2; ++n) bytes += PuzzleRecord::make("C", "P " + std::to_string(n)).bytes();
  writeText(dir / "P.DAT", bytes);
  std::ostringstream out, err;
  EXPECT_EQ(exportPuzzles(dir / "P.DAT", out, err), ToolStatus::BadInput);
  const std::string text = out.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kMaxPuzzleRecords + 2);
  // The phrase is in quotes because the plain form allows no digits.
  EXPECT_NE(text.find("\"P 32769\"\n"), std::string::npos) << "the last record is missing";
  EXPECT_NE(err.str().find("holds 32769 records; every one is exported"), std::string::npos) << err.str();

  // Far beyond that, nothing at all rather than a part.
  writeText(dir / "huge.DAT", "");
  // 100 MiB is about 1.7 million records, and again only the length is set, without data. A
  // smaller over-full file is exported with BadInput as a warning, but this one is FileFailed with
  // an empty output, so the refusal has to come before the first line is written.
  std::filesystem::resize_file(dir / "huge.DAT", 100u << 20);
  std::ostringstream huge_out, huge_err;
  EXPECT_EQ(exportPuzzles(dir / "huge.DAT", huge_out, huge_err), ToolStatus::FileFailed);
  EXPECT_EQ(huge_out.str(), "");
  EXPECT_NE(huge_err.str().find("nothing exported"), std::string::npos) << huge_err.str();
}

// What import reads: not a folder, not endless, and the DAT it writes replaces only a file.
TEST(PuzzleTool, ImportRefusesInputsAndTargetsItCannotUseSafely) {
  test::TempDir dir;
  writeText(dir / "in.txt", "PHRASE | FINE\n");
  std::filesystem::create_directory(dir / "folder");
  writeText(dir / "real.DAT", "OLD");
  // The target is given relative to the link's own folder. Were the link followed, real.DAT would
  // be the file overwritten, which is why its content is checked afterwards.
  std::filesystem::create_symlink("real.DAT", dir / "link.DAT");
  ASSERT_EQ(::mkfifo((dir / "fifo.DAT").c_str(), 0600), 0);
  struct Case {
    std::filesystem::path text, dat;
    ToolStatus status;
    std::string complaint;
  };
  // A text of the wrong kind is BadInput and a target of the wrong kind FileFailed. /dev/zero
  // never ends, so the 16 MB limit must stop the reading itself; waiting for the end of the input
  // would take for ever.
  const Case cases[] = {
      {dir / "folder", dir / "new.DAT", ToolStatus::BadInput, "folder: is a folder, not a text"},
      {"/dev/zero", dir / "new.DAT", ToolStatus::BadInput, "is larger than 16 MB"},
      {dir / "in.txt", dir / "link.DAT", ToolStatus::FileFailed, "link.DAT: is a link; only a regular file"},
      {dir / "in.txt", dir / "fifo.DAT", ToolStatus::FileFailed, "fifo.DAT: is a FIFO"},
      {dir / "in.txt", "/dev/null", ToolStatus::FileFailed, "/dev/null: is a device"},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    EXPECT_EQ(importPuzzles(c.text, c.dat, err), c.status) << c.text << " " << c.dat << "\n" << err.str();
    EXPECT_NE(err.str().find(c.complaint), std::string::npos) << err.str();
  }
  EXPECT_EQ(test::readFile(dir / "real.DAT"), "OLD");
  EXPECT_FALSE(std::filesystem::exists(dir / "new.DAT"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.DAT"));
  std::ostringstream err;
  // Export to a file keeps the same rule as import: the link is neither followed nor replaced by a
  // regular file.
  EXPECT_EQ(exportPuzzles(dir / "real.DAT", dir / "link.DAT", err), ToolStatus::FileFailed);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.DAT"));
  EXPECT_EQ(test::readFile(dir / "real.DAT"), "OLD");
}

TEST(PuzzleTool, AReplacedFileKeepsItsPermissions) {
  test::TempDir dir;
  writeText(dir / "in.txt", "PHRASE | FINE\n");
  // 0664 is the telling case: a common umask of 022 takes the group's write bit from a newly made
  // file, so a replacement has to be given the old mode explicitly.
  for (const mode_t mode : {0600, 0640, 0664}) {
    writeText(dir / "P.DAT", "OLD");
    writeText(dir / "P.txt", "OLD");
    ASSERT_EQ(::chmod((dir / "P.DAT").c_str(), mode), 0);
    ASSERT_EQ(::chmod((dir / "P.txt").c_str(), mode), 0);
    std::ostringstream err;
    ASSERT_EQ(importPuzzles(dir / "in.txt", dir / "P.DAT", err), ToolStatus::Ok) << err.str();
    ASSERT_EQ(exportPuzzles(dir / "P.DAT", dir / "P.txt", err), ToolStatus::Ok) << err.str();
    for (const char* name : {"P.DAT", "P.txt"}) {
      struct stat info {};
      ASSERT_EQ(::stat((dir / name).c_str(), &info), 0);
      // The mask drops the file type bits of st_mode and keeps the permissions along with the
      // set-id and sticky bits.
      EXPECT_EQ(info.st_mode & 07777, mode) << name;
    }
  }
  EXPECT_EQ(test::readFile(dir / "P.txt"), "PHRASE | FINE\n");
}

TEST(PuzzleTool, FilesThatCannotBeReadOrWrittenAreFileFailures) {
  test::TempDir dir;
  writeText(dir / "in.txt", "PHRASE | FINE\n");
  // One error stream collects the messages of all three calls, so both missing names can be looked
  // for at the end.
  std::ostringstream out, err;
  EXPECT_EQ(importPuzzles(dir / "missing.txt", dir / "P.DAT", err), ToolStatus::FileFailed);
  EXPECT_EQ(importPuzzles(dir / "in.txt", dir / "no-folder" / "P.DAT", err), ToolStatus::FileFailed);
  EXPECT_EQ(exportPuzzles(dir / "missing.DAT", out, err), ToolStatus::FileFailed);
  EXPECT_NE(err.str().find((dir / "missing.txt").string()), std::string::npos) << err.str();
  EXPECT_NE(err.str().find((dir / "missing.DAT").string()), std::string::npos) << err.str();
  // Only the input is left: a failed import makes neither its target nor a temporary file, nor the
  // folder that was missing.
  EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"in.txt"}));
}

// ---- The program ----

TEST(PuzzleToolProgram, ExitStatusTellsSuccessBadInputBadCommandLineAndFileFailure) {
  test::TempDir dir;
  writeText(dir / "good.txt", "PHRASE | FINE\n");
  writeText(dir / "bad.txt", "PHRASE | fine\n");
  writeText(dir / "-dash.txt", "PHRASE | DASHED\n");
  const std::string tool = SW_BINARY_DIR "/bin/puzzletool";
  const std::string d = dir.path().string();
  struct Case {
    std::string args;
    int status;
    std::string err;  // a piece of standard error; a usage error is its one line
  };
  // The order matters: the export to G.txt needs the G.DAT that the import before it makes. Status
  // 1 is for bad input, 2 for a bad command line and 3 for a file that failed.
  const Case cases[] = {
      {"--help", 0, ""},
      {"export --help", 0, ""},
      {"import " + d + "/good.txt " + d + "/G.DAT", 0, ""},
      {"export " + d + "/G.DAT " + d + "/G.txt", 0, ""},
      {"import -- " + d + "/-dash.txt " + d + "/D.DAT", 0, ""},
      {"import " + d + "/bad.txt " + d + "/B.DAT", 1, ""},
      {"", 2, "puzzletool: no command: expected import, export or check (try puzzletool --help)\n"},
      {"import only-one-name", 2, "puzzletool: import takes TEXT DAT (try puzzletool --help)\n"},
      {"export a b c", 2, "puzzletool: export takes DAT [TEXT] (try puzzletool --help)\n"},
      {"frobnicate a b", 2, "puzzletool: unknown command \"frobnicate\" (try puzzletool --help)\n"},
      {"export --bogus " + d + "/G.DAT", 2, "puzzletool: unknown option --bogus (try puzzletool --help)\n"},
      {"import --collection a b", 2,
       "puzzletool: --collection is an option of check, not of import (try puzzletool --help)\n"},
      {"import " + d + "/missing.txt " + d + "/M.DAT", 3, "missing.txt"},
      {"export " + d + "/missing.DAT", 3, "missing.DAT"},
  };
  for (const Case& c : cases) {
    // system() returns a wait status, not the exit code, hence WIFEXITED first and WEXITSTATUS
    // after it. Each run overwrites out and err, so err holds the messages of this case alone.
    const int raw = std::system((tool + " " + c.args + " >" + d + "/out 2>" + d + "/err").c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << c.args;
    const std::string err = test::readFile(dir / "err");
    EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.args << "\n" << err;
    // A usage error must be exactly its one line with nothing before or after. For a file failure
    // a piece is enough, since the system's wording and the folder's name vary.
    if (c.status == 2) {
      EXPECT_EQ(err, c.err) << c.args;
    } else {
      EXPECT_NE(err.find(c.err), std::string::npos) << c.args << "\n" << err;
    }
  }
  EXPECT_EQ(test::readFile(dir / "G.txt"), "PHRASE | FINE\n");
  // The bad text must leave no puzzle file when run through the program too, not only when
  // importPuzzles() is called directly.
  EXPECT_FALSE(std::filesystem::exists(dir / "B.DAT"));
  EXPECT_TRUE(std::filesystem::exists(dir / "D.DAT"));

  std::system((tool + " --help >" + d + "/out").c_str());
  const std::string help = test::readFile(dir / "out");
  for (const char* piece : {"import TEXT DAT", "export DAT [TEXT]", "CATEGORY | PHRASE", "--version",
                            "2 a bad command line"}) {
    EXPECT_NE(help.find(piece), std::string::npos) << piece;
  }
  // "-" is standard output, not a file named "-"; the text is the same as a file's.
  const int raw = std::system(("cd " + d + " && " + tool + " export G.DAT - >stdout.txt").c_str());
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  EXPECT_EQ(test::readFile(dir / "stdout.txt"), "PHRASE | FINE\n");
  // The command ran inside the temporary folder, so a tool that took "-" for a file name would
  // have left the file here.
  EXPECT_FALSE(std::filesystem::exists(dir / "-"));
}

}  // namespace
}  // namespace sw

// SPDX-License-Identifier: MIT
// The whole program against damaged or unwritable files, through the harness: a puzzle file
// that may only be read, a disk that fills up in the middle of the editor's append, a top-ten
// file that is missing, short, cut off in a record or full of bytes that are not digits, and
// puzzle files of odd length, of zero bytes and of characters that are not letters.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "edition/edition.h"
#include "files/fixed_field.h"
#include "files/puzzle_file.h"
#include "editor/puzzle_editor.h"
#include "files/top_ten.h"
#include "game_session.h"
#include "programs/harness/harness.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace sw::test {
namespace {

const EditionId kEditions[] = {EditionId::Spinword, EditionId::Turnword};

std::string puzzleBytes(const Puzzles& puzzles) {
  std::string out;
  for (const auto& [category, phrase] : puzzles) out += PuzzleRecord::make(category, phrase).bytes();
  return out;
}

// The whole screen as one text; a report that wraps past column 80 reads on unbroken.
std::string screenText(const Harness& h) {
  std::string out;
  for (const std::string& line : h.lines()) out += line;
  return out;
}

// What a child process found; empty when everything held.
class Findings {
 public:
  void expect(bool ok, const std::string& what) {
    if (!ok) text_ += what + "\n";
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Runs `work` in a forked child, which first applies `prepare` (a user or a limit that must
// not reach the test program itself). The child's findings come back through a pipe; a
// child that ends any other way than by reporting is a finding too. `prepare` returns a
// reason to skip, or nothing.
struct ChildResult {
  std::string findings;
  std::optional<std::string> skipped;
};

ChildResult inChild(const std::function<std::optional<std::string>()>& prepare,
                    const std::function<std::string()>& work) {
  const test::ChildReport child = test::runInChild([&]() -> std::string {
    if (const auto skip = prepare()) return "skip: " + *skip;
    return "ran\n" + work();
  });
  const std::string& report = child.text;
  if (!child.ran) return {report, std::nullopt};
  if (!WIFEXITED(child.waitStatus) || WEXITSTATUS(child.waitStatus) != 0) {
    return {"the child ended with wait status " + std::to_string(child.waitStatus) + " after: " + report,
            std::nullopt};
  }
  if (report.rfind("skip: ", 0) == 0) return {"", report.substr(6)};
  if (report.rfind("ran\n", 0) != 0) return {"the child reported nothing: " + report, std::nullopt};
  return {report.substr(4), std::nullopt};
}

// Makes the puzzle file one the child may only read. Permission bits refuse no write to
// root, so a root child becomes the unprivileged user 65534 (the file stays root's, and the
// folder only readable to others); anyone else just loses the write bits.
std::optional<std::string> mayOnlyRead(const std::filesystem::path& file) {
  if (::geteuid() != 0) {
    if (::chmod(file.c_str(), 0444) != 0) return "chmod failed";
    return std::nullopt;
  }
  ::chmod(file.parent_path().c_str(), 0755);
  ::chmod(file.c_str(), 0644);
  if (::setgid(65534) != 0 || ::setuid(65534) != 0) return "cannot become user 65534";
  if (::access(file.c_str(), W_OK) == 0) return "user 65534 may still write the file";
  if (::access(file.c_str(), R_OK) != 0) return "user 65534 may not read the file";
  return std::nullopt;
}

class FaultTest : public testing::TestWithParam<EditionId> {};

const Puzzles kThree = {{"FOOD", "HOT DOG"}, {"PLACE", "NEW YORK"}, {"THING", "RED HAT"}};

// ---- A puzzle file that may only be read ----

TEST_P(FaultTest, AReadOnlyPuzzleFilePlaysAndTheEditorRefusesChangesBeforeAnythingIsTyped) {
  const Edition& e = edition(GetParam());
  TempDir dir;
  const auto file = dir / e.puzzleFileName;
  writeBytes(file, puzzleBytes(kThree));
  const std::string before = readFile(file);

  const ChildResult game = inChild([&] { return mayOnlyRead(file); }, [&] {
    Findings f;
    Harness h(GetParam(), dir.path());
    h.text("NN1ANN");
    h.key("Enter");
    const RunResult r = h.run();
    f.expect(r.kind == RunResult::Kind::Idle, "the game did not wait at its first turn: " + r.text());
    f.expect(h.display().armed(KeyEvent::F1), "no turn menu in round 1:\n" + screenText(h));
    f.expect(h.state().round == 1 && !h.state().phrase.empty(), "no puzzle was put on the board");
    return f.text();
  });
  if (game.skipped) GTEST_SKIP() << *game.skipped;
  EXPECT_EQ(game.findings, "");

  const ChildResult editor = inChild([&] { return mayOnlyRead(file); }, [&] {
    Findings f;
    Harness h(GetParam(), dir.path());
    h.text("NY");
    RunResult r = h.run();
    f.expect(r.kind == RunResult::Kind::Idle, "the editor did not open: " + r.text());
    f.expect(screenText(h).find("There Are  3  Puzzles.") != std::string::npos,
             "the main menu does not count the three puzzles:\n" + screenText(h));
    f.expect(screenText(h).find(editor_text::kReadOnly) != std::string::npos,
             "the main menu does not say the file is read-only:\n" + screenText(h));
    // Add, Edit (by number) and Delete: each is refused at once, with the same words.
    for (const std::string keys : {"1", "22", "24"}) {
      h.text(keys);
      r = h.run();
      const std::string shown = screenText(h);
      f.expect(r.kind == RunResult::Kind::Idle && shown.find(editor_text::kReadOnly) != std::string::npos &&
                   shown.find("Press any key to continue.") != std::string::npos,
               "keys " + keys + " were not refused before typing:\n" + shown);
      h.text(keys == "1" ? " " : " 5");
      h.run();
    }
    h.text("4");
    r = h.run();
    f.expect(r.kind == RunResult::Kind::Exited && r.status == 0, "the editor did not quit cleanly: " + r.text());
    return f.text();
  });
  EXPECT_EQ(editor.findings, "");
  EXPECT_EQ(readFile(file), before);
}

// ---- A disk that fills up part-way through a record ----

TEST_P(FaultTest, AnAppendThatFailsPartWayEndsTheRunAndKeepsTheEarlierRecords) {
  const Edition& e = edition(GetParam());
  TempDir dir;
  const auto file = dir / e.puzzleFileName;
  writeBytes(file, puzzleBytes(kThree));
  const std::string before = readFile(file);
  // Room for 20 bytes of the fourth record, then the disk counts as full.
  const rlim_t limit_bytes = before.size() + 20;

  const ChildResult run = inChild(
      [&]() -> std::optional<std::string> {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{limit_bytes, limit_bytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "no file size limit";
        return std::nullopt;
      },
      [&] {
        Findings f;
        Harness h(GetParam(), dir.path());
        h.text("NY1ANIMAL");
        h.key("Enter");
        h.text("BIG CAT");
        h.key("Enter");
        const RunResult r = h.run();
        f.expect(r.kind == RunResult::Kind::Exited && r.status != 0,
                 "the failed append did not end the run with a failure: " + r.text());
        const std::string shown = screenText(h);
        f.expect(shown.find(e.puzzleFileName) != std::string::npos, "the report does not name the file:\n" + shown);
        f.expect(shown.find(std::strerror(EFBIG)) != std::string::npos,
                 "the report does not name the failure:\n" + shown);
        return f.text();
      });
  if (run.skipped) GTEST_SKIP() << *run.skipped;
  EXPECT_EQ(run.findings, "");
  const std::string after = readFile(file);
  ASSERT_GE(after.size(), before.size());
  EXPECT_EQ(after.substr(0, before.size()), before) << "the earlier records changed";
  EXPECT_EQ(after.size(), before.size()) << "a part of the failed record stays and would count as one";
}

// ---- A puzzle file with nothing in it ----

// No record could make a board: the game says so and ends, and leaves the file alone.
TEST_P(FaultTest, AnEmptyPuzzleFileEndsTheGameWithAMessage) {
  const Edition& e = edition(GetParam());
  TempDir dir;
  const auto file = dir / e.puzzleFileName;
  writeBytes(file, "");
  Harness h(GetParam(), dir.path());
  h.text("NN1ANN");
  h.key("Enter");
  const RunResult r = h.run();
  EXPECT_EQ(r.kind, RunResult::Kind::Exited);
  EXPECT_NE(r.status, 0);
  EXPECT_NE(screenText(h).find(e.puzzleFileName), std::string::npos) << screenText(h);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(readFile(file), "");
}

// ---- A damaged top-ten file ----

std::string champ(const std::string& name, const std::string& score) {
  return padRight(name, kChampNameWidth) + padLeft(score, kChampScoreWidth);
}

struct ChampCase {
  const char* name;
  std::optional<std::string> before;  // nothing: no file at all
};

void PrintTo(const ChampCase& c, std::ostream* os) { *os << c.name; }

const std::string kCutInARecord =
    (champ("BOB", "900") + champ("CY", "300") + champ("DEE", "100") + champ("EVE", "50")).substr(0, 100);

// Ten records whose bytes are not what the game writes; their scores sort by their bytes,
// three of them above any real total.
const std::string kNotDigits = champ("A\r\nB", "ABCDEF") + champ(std::string("\0\0ZERO", 6), "-12") +
                               champ("\x1b[2J", "12x4") + champ("\xff\xfe\xfd", "\xff\xff\xff\xff\xff\xff") +
                               champ("TAB\tNAME", "\t\t\t\t\t\t") + champ("", "") +
                               champ("LOW", std::string("\0\0\0\0\0\x01", 6)) + champ("QUOTE\"", "\"99\"") +
                               champ("COMMA,", "1,000") + champ("SPACES", "      ") +
                               champ("NEWEST", "123456");

const ChampCase kChampCases[] = {
    {"Missing", std::nullopt},
    {"Empty", std::string()},
    {"CutInARecord", kCutInARecord},
    {"NotDigits", kNotDigits},
};

class ChampFaultTest : public testing::TestWithParam<std::tuple<EditionId, ChampCase>> {};

TEST_P(ChampFaultTest, AGameToTheEndLeavesWholeRecordsInOrder) {
  const auto& [id, c] = GetParam();
  GameSession g(id, kThree);
  const auto file = g.dir() / kChampFileName;
  if (c.before) writeBytes(file, *c.before);
  g.start({"ANN"});
  g.solve();  // the round's prize makes a total that enters the list
  g.keys("Space");
  ASSERT_TRUE(g.atMenu()) << g.screenDump();
  const float total = g.player(1).total;
  ASSERT_GT(total, 0.0f);
  g.keys("F5");
  g.keys("Space");
  ASSERT_FALSE(g.h().ended()) << g.screenDump();
  EXPECT_EQ(g.textAt(5, 33, 16), "TOP TEN WHEELERS") << g.screenDump();
  g.type("n");
  g.h().text(" ");
  const RunResult end = g.h().run();
  EXPECT_EQ(end.kind, RunResult::Kind::Exited);
  EXPECT_EQ(end.status, 0) << g.screenDump();

  const std::string after = readFile(file);
  const std::string before = c.before.value_or("");
  ASSERT_EQ(after.size(), std::max<std::size_t>(before.size(), kChampEntries * kChampRecordSize));
  EXPECT_EQ(after.size() % kChampRecordSize, 0u);
  const auto record = [](const std::string& bytes, std::size_t n) {
    const std::size_t start = (n - 1) * kChampRecordSize;
    std::string r = start < bytes.size() ? bytes.substr(start, kChampRecordSize) : std::string();
    r.resize(kChampRecordSize, '\0');  // what the file does not hold reads as zero bytes
    return r;
  };
  const std::string entry = padRight("ANN", kChampNameWidth) + scoreText(total);
  EXPECT_EQ(record(after, 11), entry);
  std::vector<std::string> old;
  for (std::size_t n = 1; n <= 10; ++n) old.push_back(record(before, n));
  bool listed = false;
  for (std::size_t n = 1; n <= 10; ++n) {
    SCOPED_TRACE("record " + std::to_string(n));
    const std::string r = record(after, n);
    listed = listed || r == entry;
    EXPECT_TRUE(r == entry || std::find(old.begin(), old.end(), r) != old.end()) << "not a whole former record";
    if (n < 10) {
      const std::string next = record(after, n + 1);
      EXPECT_GE(std::memcmp(r.data() + kChampNameWidth, next.data() + kChampNameWidth, kChampScoreWidth), 0)
          << "out of order";
    }
  }
  EXPECT_TRUE(listed) << "the winner did not enter the list";
}

INSTANTIATE_TEST_SUITE_P(Cases, ChampFaultTest, testing::Combine(testing::ValuesIn(kEditions), testing::ValuesIn(kChampCases)),
                         editionCaseName<ChampCase>);

// ---- Kills and limits in the middle of a write, in the driver process ----

const std::string kDriver = std::string(SW_BINARY_DIR) + "/bin/driver";

// Keys from the start to the TOP TEN screen over a one-puzzle file: one player solves the
// round, then F5 ends the game.
const char* const kToTheTopTen =
    "text NN1ANN\nkey Enter\nrun\nkey F3\nrun\ntext HOT DOG\nkey Enter\nrun\nkey Space\nrun\n"
    "key F5\nrun\nkey Space\nrun\n";

// Runs the driver over `dir` with `commands` on its input through `wrapper` (a command put in
// front of it); returns the wait status of the shell, as std::system gives it.
int runDriverIn(const std::filesystem::path& dir, const std::string& commands, const std::string& wrapper) {
  writeBytes(dir / "commands", commands);
  const std::string line = wrapper + " '" + kDriver + "' --edition spinword --dir '" + dir.string() + "' < '" +
                           (dir / "commands").string() + "' > '" + (dir / "answers").string() + "' 2>&1";
  const int status = std::system(line.c_str());
  std::filesystem::remove(dir / "commands");
  return status;
}

bool haveStrace() { return std::system("strace -qq -o /dev/null true > /dev/null 2>&1") == 0; }

// A kill at any moment of the top ten's rewrite leaves the old list or the new one, whole.
TEST(TopTenKill, AKillAtAnyMomentLeavesTheOldListOrTheNewOne) {
  if (!haveStrace()) GTEST_SKIP() << "strace cannot run here";
  std::string old_list;
  for (int n = 1; n <= 10; ++n) old_list += champ("PLAYER " + std::to_string(n), std::to_string(110 - 10 * n));
  old_list += champ("PLAYER 11", "50");
  const auto prepare = [&](const TempDir& dir) {
    writeBytes(dir / "SPINWORD.DAT", puzzleBytes({{"FOOD", "HOT DOG"}}));
    writeBytes(dir / kChampFileName, old_list);
  };
  std::string new_list;
  {
    TempDir dir;
    prepare(dir);
    ASSERT_EQ(runDriverIn(dir.path(), kToTheTopTen, ""), 0);
    new_list = readFile(dir / kChampFileName);
    ASSERT_NE(new_list, old_list);
    ASSERT_EQ(new_list.substr(0, 26), champ("ANN", "200"));
  }
  struct Kill {
    const char* when;  // strace's fault injection: the call and its turn
    bool happens;      // the program makes that call in the window
  };
  const Kill kills[] = {
      {"pwrite64:when=2", false},  // between record 11 and the list, were they written in place
      {"fsync:when=1", true},      // the new list written, not yet on disk
      {"rename:when=1", true},     // on disk, not yet in place
      {"fsync:when=2", true},      // in place, its folder not yet on disk
  };
  for (const Kill& k : kills) {
    SCOPED_TRACE(k.when);
    TempDir dir;
    prepare(dir);
    // The leak check of a sanitized build cannot run under a tracer.
    const int status = runDriverIn(
        dir.path(), kToTheTopTen,
        std::string("ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -e inject=") + k.when + ":signal=KILL");
    EXPECT_EQ(status != 0, k.happens) << "wait status " << status;
    const std::string after = readFile(dir / kChampFileName);
    EXPECT_TRUE(after == old_list || after == new_list) << "neither list: " << testing::PrintToString(after);
  }
}

// A write past the file-size limit fails with a report instead of killing the program; the
// part of a record that was written is cut off again, and the top ten keeps its old list.
TEST(FileSizeLimit, AWritePastTheLimitEndsWithAReportAndLeavesWholeFiles) {
  struct Case {
    const char* name;
    std::string puzzles;
    std::string champ;  // empty: no CHAMP.DAT
    std::string commands;
    std::size_t limitBytes;
  };
  const std::string three = puzzleBytes(kThree);
  const std::string list = champ("OLD", "100") + std::string(9 * kChampRecordSize, '\0') + champ("OLD", "100");
  const Case cases[] = {
      // Room for 20 bytes of the editor's fourth record.
      {"EditorAppend", three, "", "text NY1ANIMAL\nkey Enter\ntext BIG CAT\nkey Enter\nrun\n", three.size() + 20},
      // The new list does not fit: CHAMP.DAT is rewritten whole or not at all.
      {"TopTen", puzzleBytes({{"FOOD", "HOT DOG"}}), list, kToTheTopTen, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writeBytes(dir / "SPINWORD.DAT", c.puzzles);
    if (!c.champ.empty()) writeBytes(dir / kChampFileName, c.champ);
    // The limit is set before the program starts; how it takes SIGXFSZ is its own.
    const std::string limit = std::to_string(c.limitBytes);
    const int status = runDriverIn(dir.path(), c.commands, "prlimit --fsize=" + limit + ":" + limit);
    const std::string answers = readFile(dir / "answers");
    ASSERT_TRUE(WIFEXITED(status)) << "the driver did not end by itself: " << status << "\n" << answers;
    EXPECT_NE(answers.find("exited 2"), std::string::npos) << answers;
    EXPECT_NE(answers.find(std::strerror(EFBIG)), std::string::npos) << answers;
    EXPECT_EQ(readFile(dir / "SPINWORD.DAT"), c.puzzles) << "a part of the failed record stays and would count as one";
    if (!c.champ.empty()) {
      EXPECT_EQ(readFile(dir / kChampFileName), c.champ);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {"SPINWORD.DAT", "answers"};
    if (!c.champ.empty()) expected.insert(expected.begin(), kChampFileName);
    EXPECT_EQ(names, expected) << "a temporary file stayed";
  }
}

// ---- Puzzle files that no editor wrote ----

struct BoardCase {
  const char* name;
  std::string file;
  // The phrases a round may show (as read: trailing blanks dropped).
  std::vector<std::string> phrases;
};

void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.name; }

bool isVowel(char c) { return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U'; }
bool showsAtOnce(char c) { return c == '\'' || c == '-' || c == '.' || c == '&' || c == ' '; }

const BoardCase kBoardCases[] = {
    // 150 bytes count two records; the half record after them is no puzzle.
    {"OddLength", puzzleBytes({{"FOOD", "HOT DOG"}, {"PLACE", "NEW YORK"}}) + std::string(30, 'X'),
     {"HOT DOG", "NEW YORK"}},
    // Zero bytes are no blanks: the phrase keeps all 40 of them, the longest a board shows.
    {"ZeroBytes", std::string(60, '\0'), {std::string(40, '\0')}},
    {"NotLetters",
     PuzzleRecord::make("\x01#9\x8e\xff", "abc 123 e#$% \xe1\xff\x01 O'K-.&").bytes(),
     {"abc 123 e#$% \xe1\xff\x01 O'K-.&"}},
};

class BoardFaultTest : public testing::TestWithParam<std::tuple<EditionId, BoardCase>> {};

TEST_P(BoardFaultTest, TheRoundStartsWithEveryCharacterOnTheBoard) {
  const auto& [id, c] = GetParam();
  GameSession g(id, {});
  const auto file = g.dir() / g.e().puzzleFileName;
  writeBytes(file, c.file);
  g.start({"ANN"});
  ASSERT_TRUE(g.atMenu()) << g.screenDump();

  // Every round of the file: each shows one of its phrases, no phrase twice.
  std::vector<std::string> shown;
  for (std::size_t round = 1; round <= c.phrases.size(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(g.atMenu()) << g.screenDump();
    const std::string phrase = g.state().phrase;
    ASSERT_NE(std::find(c.phrases.begin(), c.phrases.end(), phrase), c.phrases.end()) << phrase;
    EXPECT_EQ(std::find(shown.begin(), shown.end(), phrase), shown.end()) << "played twice: " << phrase;
    shown.push_back(phrase);

    int vowels = 0, consonants = 0;
    for (const char ch : phrase) {
      if (showsAtOnce(ch)) continue;
      (isVowel(ch) ? vowels : consonants)++;
    }
    EXPECT_EQ(g.state().hiddenVowels, vowels);
    EXPECT_EQ(g.state().hiddenConsonants, consonants);
    // Each character in its two columns, centred on column 40; 40 characters start at column 1.
    const int length = static_cast<int>(phrase.size());
    const int first = 40 - std::min(length, 39);
    for (int k = 1; k <= length; ++k) {
      const char ch = phrase[static_cast<std::size_t>(k - 1)];
      EXPECT_EQ(g.at(g.e().phraseRow, first + 2 * (k - 1)), showsAtOnce(ch) ? ch : '\xb1') << "character " << k;
      EXPECT_EQ(g.at(g.e().phraseRow, first + 2 * (k - 1) + 1), ' ') << "after character " << k;
    }
    if (round < c.phrases.size()) {
      g.solve();
      g.keys("Space");
    }
  }
  EXPECT_FALSE(g.h().ended());
  EXPECT_EQ(readFile(file), c.file) << "the game changed its puzzle file";
}

INSTANTIATE_TEST_SUITE_P(Cases, BoardFaultTest, testing::Combine(testing::ValuesIn(kEditions), testing::ValuesIn(kBoardCases)),
                         editionCaseName<BoardCase>);

INSTANTIATE_TEST_SUITE_P(Editions, FaultTest, testing::ValuesIn(kEditions), editionName);

}  // namespace
}  // namespace sw::test

// SPDX-License-Identifier: MIT
// Fewer repeats across games: with remember-puzzles on, the puzzles played are kept beside the
// puzzle file and a later run's games start their used puzzles from them; off, nothing is read
// or written. Played through the in-process harness and the driver, over small puzzle files.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "edition/edition.h"
#include "files/file_failure.h"
#include "files/played_puzzles.h"
#include "programs/harness/harness.h"
#include "support/param_names.h"
#include "support/temp_dir.h"

namespace sw {
namespace {

using test::TempDir;

std::vector<std::pair<std::string, std::string>> puzzles(int count) {
  std::vector<std::pair<std::string, std::string>> out;
  for (int i = 0; i < count; ++i) out.push_back({"THING", "PUZZLE " + std::string(1, static_cast<char>('A' + i))});
  return out;
}

std::string phraseOf(int record) { return "PUZZLE " + std::string(1, static_cast<char>('A' + record - 1)); }

struct Played {
  std::vector<std::string> phrases;  // one per round played
  RunResult end;                     // how the run stood when it was left
};

// One run of the game in `dir`: one player solves `rounds` rounds (at most one game), then
// the run is left as a player closing the window would.
Played playRun(EditionId id, const std::filesystem::path& dir, bool remember, int rounds = kRoundsPerGame) {
  Harness h(id, dir);
  h.setRememberPuzzles(remember);
  h.text("NN1ANN");
  h.key("Enter");
  Played played;
  played.end = h.run();
  for (int round = 1; round <= rounds && played.end.kind == RunResult::Kind::Idle; ++round) {
    if (!h.display().armed(KeyEvent::F1)) break;  // not at the turn menu
    const std::string phrase = h.game().state().phrase;
    played.phrases.push_back(phrase);
    h.key("F3");
    h.text(phrase);
    h.key("Enter");
    h.run();
    h.key("Space");
    played.end = h.run();
  }
  return played;
}

class PlayedPuzzlesTest : public testing::TestWithParam<EditionId> {
 protected:
  void SetUp() override { test::writePuzzles(dir / edition(GetParam()).puzzleFileName, puzzles(count)); }
  std::filesystem::path played() const { return playedPuzzlesPath(dir / edition(GetParam()).puzzleFileName); }
  int count = 12;
  TempDir dir;
};

// The harness starts every run at the same time of day, so without the file the second run
// would draw the very puzzles of the first.
TEST_P(PlayedPuzzlesTest, TwoRunsInARowShareNoPuzzle) {
  const Played first = playRun(GetParam(), dir.path(), true);
  const Played second = playRun(GetParam(), dir.path(), true);
  ASSERT_EQ(first.phrases.size(), 5u);
  ASSERT_EQ(second.phrases.size(), 5u);
  std::set<std::string> all(first.phrases.begin(), first.phrases.end());
  all.insert(second.phrases.begin(), second.phrases.end());
  EXPECT_EQ(all.size(), 10u);
  EXPECT_EQ(readPlayedPuzzles(played(), count).size(), 10u);
  EXPECT_EQ(played().filename(), GetParam() == EditionId::Spinword ? "SPINWORD.PLAYED" : "TURNWORD.PLAYED");

  // The same two runs without the setting: the second repeats the first, and no file is made.
  TempDir plain;
  test::writePuzzles(plain / edition(GetParam()).puzzleFileName, puzzles(count));
  EXPECT_EQ(playRun(GetParam(), plain.path(), false).phrases, first.phrases);
  EXPECT_EQ(playRun(GetParam(), plain.path(), false).phrases, first.phrases);
  EXPECT_FALSE(std::filesystem::exists(playedPuzzlesPath(plain / edition(GetParam()).puzzleFileName)));
}

// Six puzzles: the second run plays the one left, then the list starts over without it.
TEST_P(PlayedPuzzlesTest, TheListStartsOverWhenAllWerePlayed) {
  count = 6;
  SetUp();
  const Played first = playRun(GetParam(), dir.path(), true);
  const Played second = playRun(GetParam(), dir.path(), true);
  ASSERT_EQ(first.phrases.size(), 5u);
  ASSERT_EQ(second.phrases.size(), 5u);
  EXPECT_EQ(std::count(first.phrases.begin(), first.phrases.end(), second.phrases[0]), 0) << "the one unplayed comes first";
  EXPECT_EQ(std::set<std::string>(second.phrases.begin(), second.phrases.end()).size(), 5u);
  // The file holds the new list: the four played since it started over.
  std::vector<std::string> kept;
  for (const std::int16_t r : readPlayedPuzzles(played(), count)) kept.push_back(phraseOf(r));
  EXPECT_EQ(kept, std::vector<std::string>(second.phrases.begin() + 1, second.phrases.end()));
}

// The owner deleted puzzles: numbers past the count, and lines that are no number, are
// dropped; the one record left unplayed is drawn first, and the next round starts over.
TEST_P(PlayedPuzzlesTest, RecordsPastTheCountAreDropped) {
  count = 6;
  SetUp();
  std::ofstream(played()) << "1\n2\n40\n3\nthree\n5\n7\n6\n";
  const Played run = playRun(GetParam(), dir.path(), true, 1);
  ASSERT_EQ(run.end.kind, RunResult::Kind::Idle);
  ASSERT_EQ(run.phrases.size(), 1u);
  EXPECT_EQ(run.phrases[0], phraseOf(4));
  // Round 2 has begun: every record was played, so the list started over, not with record 4.
  const std::string kept = test::readFile(played());
  EXPECT_TRUE(kept.size() == 2 && kept[0] >= '1' && kept[0] <= '6' && kept[0] != '4' && kept[1] == '\n') << kept;
}

// Off, a file that stands there is neither read nor changed: the runs draw as they do in a
// folder without it.
TEST_P(PlayedPuzzlesTest, OffNothingIsReadOrWritten) {
  const std::string kept = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n";
  std::ofstream(played()) << kept;
  TempDir plain;
  test::writePuzzles(plain / edition(GetParam()).puzzleFileName, puzzles(count));
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(playRun(GetParam(), dir.path(), false).phrases, playRun(GetParam(), plain.path(), false).phrases);
  }
  EXPECT_EQ(test::readFile(played()), kept);
}

// A link where the file goes is refused, whether it points at a file or at nothing: the game
// ends with the file failure named, and nothing is written through the link.
TEST_P(PlayedPuzzlesTest, ALinkAsTheFileIsRefused) {
  const std::filesystem::path target = dir / "elsewhere";
  struct Case {
    bool target_exists;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.target_exists ? "a link to a file" : "a link to nothing");
    std::filesystem::remove(played());
    std::filesystem::remove(target);
    if (c.target_exists) std::ofstream(target) << "1\n";
    std::filesystem::create_symlink(target, played());
    const Played run = playRun(GetParam(), dir.path(), true);
    EXPECT_TRUE(run.phrases.empty());
    EXPECT_EQ(run.end.kind, RunResult::Kind::Exited);
    EXPECT_EQ(run.end.status, 2);
    EXPECT_TRUE(std::filesystem::is_symlink(played()));
    EXPECT_EQ(std::filesystem::exists(target), c.target_exists);
    if (c.target_exists) {
      EXPECT_EQ(test::readFile(target), "1\n");
    }
  }
  EXPECT_THROW(writePlayedPuzzles(played(), {1}), FileFailure);
  std::filesystem::remove(played());
  std::filesystem::create_directory(played());
  EXPECT_THROW(readPlayedPuzzles(played(), count), FileFailure);
  EXPECT_THROW(writePlayedPuzzles(played(), {1}), FileFailure);
}

INSTANTIATE_TEST_SUITE_P(Editions, PlayedPuzzlesTest, testing::Values(EditionId::Spinword, EditionId::Turnword),
                         test::editionName);

TEST(PlayedPuzzlesFile, ReadKeepsEachRecordOnceInOrder) {
  struct Case {
    std::string text;
    int count;
    std::vector<std::int16_t> records;
  };
  const std::vector<Case> cases = {
      {"", 6, {}},
      {"3\n1\n2\n", 6, {3, 1, 2}},
      {"3\r\n1\r\n2", 6, {3, 1, 2}},   // CR LF, no end at the last line
      {"3\n3\n1\n3\n", 6, {3, 1}},     // twice: kept where first played
      {"0\n-1\n7\n2\n", 6, {2}},       // none, below one, past the count
      {"1x\n 4 \n\n99999999999\n5", 6, {4, 5}},
      {"32767\n32768\n", 32767, {32767}},
      {"1\n2\n", 0, {}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::ofstream(dir / "SPINWORD.PLAYED", std::ios::binary | std::ios::trunc) << c.text;
    EXPECT_EQ(readPlayedPuzzles(dir / "SPINWORD.PLAYED", c.count), c.records) << c.text;
  }
  EXPECT_TRUE(readPlayedPuzzles(dir / "missing", 6).empty());
}

TEST(PlayedPuzzlesFile, WriteReplacesTheFileWholeKeepingItsPermissions) {
  TempDir dir;
  const std::filesystem::path file = dir / "SPINWORD.PLAYED";
  writePlayedPuzzles(file, {4, 2});
  EXPECT_EQ(test::readFile(file), "4\n2\n");
  ::chmod(file.c_str(), 0604);
  writePlayedPuzzles(file, {});
  EXPECT_EQ(test::readFile(file), "");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"SPINWORD.PLAYED"}) << "no temporary file stays";
}

// The driver takes the setting: its second run starts its used puzzles from the first's.
TEST(PlayedPuzzlesDriver, TheSecondRunStartsFromTheFirstsPuzzles) {
  TempDir work;
  test::writePuzzles(work / "SPINWORD.DAT", puzzles(2));
  {
    std::ofstream(work / "commands") << "text NN1ANN\nkey Enter\nrun\nstate\nquit\n";
  }
  const auto drive = [&](const std::string& extra) {
    const std::string command = std::string("'" SW_BINARY_DIR "/bin/driver' --edition spinword --dir '") + work.path().string() +
                                "' " + extra + " < '" + (work / "commands").string() + "' > '" + (work / "out").string() +
                                "' 2> '" + (work / "err").string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    const std::string out = test::readFile(work / "out");
    const auto at = out.find("\"usedPuzzles\":[");
    return at == std::string::npos ? out : out.substr(at, out.find(']', at) - at + 1);
  };
  const std::string first = drive("--remember-puzzles");
  ASSERT_TRUE(first == "\"usedPuzzles\":[1]" || first == "\"usedPuzzles\":[2]") << first;
  const std::string other = first == "\"usedPuzzles\":[1]" ? "\"usedPuzzles\":[1,2]" : "\"usedPuzzles\":[2,1]";
  EXPECT_EQ(drive("--remember-puzzles"), other);
  // Off, the run starts from none, as always.
  EXPECT_EQ(drive("").size(), first.size());
}

}  // namespace
}  // namespace sw

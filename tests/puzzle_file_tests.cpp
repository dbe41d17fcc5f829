// SPDX-License-Identifier: MIT
// The puzzle file: counting, reading past the end, appending, rewriting, removing, the two
// open modes, the read-only fallback and the reports of failed writes.
#include <fcntl.h>
#include <sys/stat.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "files/file_failure.h"
#include "files/fixed_field.h"
#include "files/puzzle_file.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace sw {
namespace {

using test::writeBytes;
using Puzzles = std::vector<std::pair<std::string, std::string>>;

// Each puzzle carries its own 1-based number in both fields, so record 2 is "CAT 2" with "PHRASE
// 2". After a removal or an edit, the bytes alone show which record landed in which place.
Puzzles numbered(int count) {
  Puzzles puzzles;
  for (int i = 1; i <= count; ++i) puzzles.emplace_back("CAT " + std::to_string(i), "PHRASE " + std::to_string(i));
  return puzzles;
}

// Expected bytes come from the same make() the tests hand to the puzzle file, so these comparisons
// check where records lie, not how fields are padded. FieldsAreCutOrPaddedToTheirWidths checks the
// padding against literal strings.
std::string recordBytes(const std::string& category, const std::string& phrase) {
  return PuzzleRecord::make(category, phrase).bytes();
}

// Runs `work` in a forked child, so process limits and mounts it sets stay with the child,
// and returns what it reported.
std::string inChild(const std::function<std::string()>& work) { return test::runInChild(work).text; }

// ---- Counting ----

TEST(PuzzleFileCount, LengthDividedBySixtyRoundedHalfToEven) {
  // The exact halves tell this rule from ordinary rounding: 90 / 60 = 1.5 goes up to 2, but 150 /
  // 60 = 2.5 goes down to 2, and 30 / 60 = 0.5 down to 0. 1'966'020 is 32767 * 60, the longest
  // file whose records can all be numbered. 2^40 bytes would be over 18 billion records, more than
  // a 32-bit int holds, and must still give 32767.
  const std::pair<std::uint64_t, int> cases[] = {
      {0, 0},  {29, 0}, {30, 0},  {31, 1},  {59, 1},  {60, 1},      {89, 1},
      {90, 2}, {91, 2}, {150, 2}, {170, 3}, {210, 4}, {270, 4},     {1'966'020, 32767},
      // Beyond record 32767 nothing can be numbered.
      {1'966'080, 32767}, {1ULL << 40, 32767}};
  for (const auto& [length, count] : cases) {
    EXPECT_EQ(PuzzleFile::countForLength(length), count) << length << " bytes";
  }
}

TEST(PuzzleFileCount, OpenTakesTheCountFromTheLength) {
  test::TempDir dir;
  // The first element spells out std::pair so that the element type of the list can be deduced;
  // the bare braces after it convert to that type.
  for (const auto& [length, count] : {std::pair{90, 2}, {150, 2}, {170, 3}, {0, 0}}) {
    // The bytes form no real record, because the count may depend on the length alone.
    writeBytes(dir / "P.DAT", std::string(static_cast<std::size_t>(length), 'x'));
    PuzzleFile file(dir / "P.DAT");
    ASSERT_TRUE(file.open(PuzzleFileMode::Game));
    EXPECT_EQ(file.count(), count) << length << " bytes";
  }
}

// ---- Store rule and reading ----

TEST(PuzzleRecordStore, FieldsAreCutOrPaddedToTheirWidths) {
  // 25 letters are cut to the 20 of the category field. Below, 12 characters plus 28 blanks fill
  // the 40 of the phrase field, and 5 plus 15 fill the category.
  const PuzzleRecord long_category = PuzzleRecord::make("ABCDEFGHIJKLMNOPQRSTUVWXY", "A HOT BATH.");
  EXPECT_EQ(long_category.category, "ABCDEFGHIJKLMNOPQRST");
  const PuzzleRecord short_phrase = PuzzleRecord::make("THING", "TWELVE CHARS");
  EXPECT_EQ(short_phrase.phrase, "TWELVE CHARS" + std::string(28, ' '));
  EXPECT_EQ(short_phrase.category, "THING" + std::string(15, ' '));
  // Nothing inside a field is changed: case and leading blanks stay.
  const PuzzleRecord kept = PuzzleRecord::make("  lower", std::string(45, 'Q'));
  EXPECT_EQ(kept.bytes(), "  lower" + std::string(13, ' ') + std::string(40, 'Q'));
}

TEST(PuzzleFileRead, RecordsBeyondTheEndReadAsZeroBytes) {
  test::TempDir dir;
  // 90 bytes: record 1 whole, record 2 half there.
  const std::string first = recordBytes("CAT", "FIRST");
  // 90 / 60 = 1.5 rounds to 2, so record 2 is counted although only its first 30 bytes are in the
  // file.
  writeBytes(dir / "P.DAT", first + std::string(30, 'z'));
  PuzzleFile file(dir / "P.DAT");
  ASSERT_TRUE(file.open(PuzzleFileMode::Game));
  ASSERT_EQ(file.count(), 2);
  EXPECT_EQ(file.read(1).bytes(), first);
  // The 30 bytes fill the 20 of the category and the first 10 of the phrase. What the file lacks
  // comes back as zero bytes, not as the blanks make() pads with, so a record cut short can be
  // told from a short phrase.
  EXPECT_EQ(file.read(2).bytes(), std::string(30, 'z') + std::string(30, '\0'));
  // Reading has no upper bound at count(): record 7 of 2 is all zeros and not an error, while
  // write() and remove() refuse such a number. Only the lower bound is enforced here, with record
  // 0 throwing.
  const PuzzleRecord beyond = file.read(7);
  EXPECT_EQ(beyond.category, std::string(20, '\0'));
  EXPECT_EQ(beyond.phrase, std::string(40, '\0'));
  EXPECT_THROW(file.read(0), std::out_of_range);
  EXPECT_EQ(test::readFile(dir / "P.DAT").size(), 90u) << "reading never writes";
}

// ---- Changing the file ----

TEST(PuzzleFileAppend, WritesTheRecordAtCountTimesSixty) {
  test::TempDir dir;
  test::writePuzzles(dir / "P.DAT", numbered(3));
  const std::string before = test::readFile(dir / "P.DAT");
  PuzzleFile file(dir / "P.DAT");
  ASSERT_TRUE(file.open(PuzzleFileMode::Editor));
  // With three records held, the new one belongs at byte 3 * 60 = 180 and the file ends at 240.
  // The first 180 bytes are compared as well, so an append that touched earlier records would
  // show.
  file.append(PuzzleRecord::make("NEW", "FOURTH ONE"));
  EXPECT_EQ(file.count(), 4);
  const std::string after = test::readFile(dir / "P.DAT");
  ASSERT_EQ(after.size(), 240u);
  EXPECT_EQ(after.substr(0, 180), before);
  EXPECT_EQ(after.substr(180), recordBytes("NEW", "FOURTH ONE"));
}

TEST(PuzzleFileWrite, ReplacesOneRecordInPlace) {
  test::TempDir dir;
  test::writePuzzles(dir / "P.DAT", numbered(3));
  PuzzleFile file(dir / "P.DAT");
  ASSERT_TRUE(file.open(PuzzleFileMode::Editor));
  // Record 2 covers bytes 60 to 119. Comparing the whole file, neighbours included, catches a
  // wrong offset or a write longer than 60 bytes.
  file.write(2, PuzzleRecord::make("EDITED", "SECOND AGAIN"));
  EXPECT_EQ(file.count(), 3);
  EXPECT_EQ(test::readFile(dir / "P.DAT"),
            recordBytes("CAT 1", "PHRASE 1") + recordBytes("EDITED", "SECOND AGAIN") +
                recordBytes("CAT 3", "PHRASE 3"));
}

TEST(PuzzleFileRemove, TheLastRecordFillsTheHole) {
  struct Case {
    int records;
    int removed;
    // Removal does not keep the order. Taking 2 out of 5 moves record 5 into place 2 and shortens
    // the file, which leaves 1, 5, 3, 4. When the last record is the one removed nothing has to
    // move, and removing the only record leaves an empty file.
    std::vector<int> left;  // the former numbers, in file order
  };
  const Case cases[] = {
      {5, 2, {1, 5, 3, 4}},
      {5, 5, {1, 2, 3, 4}},
      {5, 1, {5, 2, 3, 4}},
      {1, 1, {}},
  };
  for (const Case& c : cases) {
    // A new folder for each case, since every removal changes the file the next case would start
    // from.
    test::TempDir dir;
    test::writePuzzles(dir / "P.DAT", numbered(c.records));
    PuzzleFile file(dir / "P.DAT");
    ASSERT_TRUE(file.open(PuzzleFileMode::Editor));
    file.remove(c.removed);
    std::string expected;
    for (int n : c.left) expected += recordBytes("CAT " + std::to_string(n), "PHRASE " + std::to_string(n));
    EXPECT_EQ(test::readFile(dir / "P.DAT"), expected) << "remove " << c.removed << " of " << c.records;
    EXPECT_EQ(file.count(), static_cast<int>(c.left.size()));
  }
}

TEST(PuzzleFileRemove, AfterARoundedUpCountTheFileIsCutToWholeRecords) {
  test::TempDir dir;
  // 170 bytes count 3; record 3 is the 50 bytes there and 10 zero bytes.
  const std::string tail(50, 't');
  // 60 + 60 + 50 = 170 bytes, and 170 / 60 = 2.83 rounds up to 3, so the incomplete tail counts as
  // the last record and is the one that fills the hole.
  writeBytes(dir / "P.DAT", recordBytes("A", "ONE") + recordBytes("B", "TWO") + tail);
  PuzzleFile file(dir / "P.DAT");
  ASSERT_TRUE(file.open(PuzzleFileMode::Editor));
  ASSERT_EQ(file.count(), 3);
  // Record 3 is read with its missing 10 bytes as zeros and stored whole in place 1, and the file
  // is then cut to 2 * 60 = 120 bytes. Copying just the 50 bytes present would leave the last 10
  // bytes of the old record 1 inside the moved one.
  file.remove(1);
  EXPECT_EQ(test::readFile(dir / "P.DAT"), tail + std::string(10, '\0') + recordBytes("B", "TWO"));
  EXPECT_EQ(file.count(), 2);
}

TEST(PuzzleFileNumbers, OutsideOneToCountIsRefusedAndNothingIsWritten) {
  test::TempDir dir;
  test::writePuzzles(dir / "P.DAT", numbered(3));
  const std::string before = test::readFile(dir / "P.DAT");
  PuzzleFile file(dir / "P.DAT");
  ASSERT_TRUE(file.open(PuzzleFileMode::Editor));
  const PuzzleRecord record = PuzzleRecord::make("X", "Y");
  // 4 is the first number past the count: write() may not grow the file, which is left to
  // append(). 32767 is a number a larger file could have, so the check must be against this file's
  // count and not the general limit.
  for (int n : {-1, 0, 4, 32767}) {
    EXPECT_THROW(file.write(n, record), std::out_of_range) << n;
    EXPECT_THROW(file.remove(n), std::out_of_range) << n;
  }
  EXPECT_EQ(test::readFile(dir / "P.DAT"), before);
  EXPECT_EQ(file.count(), 3);
}

// ---- Opening ----

TEST(PuzzleFileOpen, AMissingFileIsLeftMissingByTheGameAndCreatedByTheEditor) {
  test::TempDir dir;
  // The game object has to come first, because the editor below creates the very file whose
  // absence is tested here. A missing file is an answer, false, and not a FileFailure.
  PuzzleFile game(dir / "GONE.DAT");
  EXPECT_FALSE(game.open(PuzzleFileMode::Game));
  EXPECT_FALSE(game.isOpen());
  EXPECT_FALSE(std::filesystem::exists(dir / "GONE.DAT"));

  PuzzleFile editor(dir / "GONE.DAT");
  ASSERT_TRUE(editor.open(PuzzleFileMode::Editor));
  EXPECT_EQ(editor.count(), 0);
  EXPECT_FALSE(editor.readOnly());
  ASSERT_TRUE(std::filesystem::exists(dir / "GONE.DAT"));
  EXPECT_EQ(std::filesystem::file_size(dir / "GONE.DAT"), 0u);
  // A file the editor has just created can be written at once, without opening it again; with a
  // count of 0 the record goes to byte 0.
  editor.append(PuzzleRecord::make("FIRST", "FROM NOTHING"));
  EXPECT_EQ(test::readFile(dir / "GONE.DAT"), recordBytes("FIRST", "FROM NOTHING"));
}

TEST(PuzzleFileOpen, AnUnopenablePathIsAFileFailureNamingIt) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "FOLDER.DAT");
  // PLAIN is a regular file, so a path that uses it as a folder fails with ENOTDIR. That differs
  // from a missing file, for which the game's open() would merely return false.
  test::writePuzzles(dir / "PLAIN", numbered(1));
  // Nobody holds the other end of this FIFO, so an ordinary blocking open for reading would wait
  // for a writer and hang the test. The refusal has to come without such a wait.
  ASSERT_EQ(::mkfifo((dir / "FIFO.DAT").c_str(), 0600), 0);
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {dir / "FOLDER.DAT", "it is a folder, not a puzzle file"},
      {dir / "PLAIN" / "P.DAT", std::strerror(ENOTDIR)},
      // Nothing to wait on for ever.
      {dir / "FIFO.DAT", "it is a FIFO, not a puzzle file"},
  };
  for (const auto& [path, complaint] : cases) {
    // Both modes must refuse: neither the game's tolerance of a missing file nor the editor's
    // creating one may cover up a path of the wrong kind.
    for (PuzzleFileMode mode : {PuzzleFileMode::Game, PuzzleFileMode::Editor}) {
      PuzzleFile file(path);
      try {
        file.open(mode);
        ADD_FAILURE() << path << " opened";
      } catch (const FileFailure& failure) {
        EXPECT_NE(std::string(failure.what()).find(path.string()), std::string::npos) << failure.what();
        EXPECT_NE(std::string(failure.what()).find(complaint), std::string::npos) << failure.what();
      }
      EXPECT_FALSE(file.isOpen());
    }
  }
}

TEST(PuzzleFileOpen, AFileOnAReadOnlyMountOpensForReadingOnly) {
  test::TempDir dir;
  test::writePuzzles(dir / "P.DAT", numbered(2));
  const std::string before = test::readFile(dir / "P.DAT");
  const std::string folder = dir.path().string();
  // Permission bits do not stop root: bind the folder read-only in a namespace of our own.
  const std::string report = inChild([&]() -> std::string {
    // The new user namespace gives the child the right to mount, and the new mount namespace keeps
    // the read-only bind out of the parent's view. Systems that forbid this lead to a skipped
    // test, not a failed one.
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return "skip: no namespaces";
    // For an unprivileged process Linux refuses a write to gid_map until setgroups is denied, so
    // this line must come before the group mapping.
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 0 1";
    std::ofstream("/proc/self/gid_map") << "0 0 1";
    // Two calls are needed because Linux ignores MS_RDONLY while a bind mount is being made; only
    // the remount turns the bind read-only.
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      return "skip: no read-only bind";
    }
    // All results are gathered in one string, since only the text comes back to the parent. An
    // EXPECT failing in the child would be recorded in the child's copy of the test state and
    // lost.
    std::string out;
    PuzzleFile file(dir / "P.DAT");
    out += file.open(PuzzleFileMode::Game) ? "open " : "closed ";
    out += file.readOnly() ? "read-only " : "read-write ";
    out += "count=" + std::to_string(file.count()) + " ";
    out += "[" + trimRight(file.read(2).phrase) + "] ";
    try {
      file.write(1, PuzzleRecord::make("NO", "WAY"));
      out += "written";
    } catch (const FileFailure& failure) {
      out += std::string("failure: ") + failure.what();
    }
    return out;
  });
  // rfind with position 0 can match only at the very start, so this asks whether the report begins
  // with "skip: ".
  if (report.rfind("skip: ", 0) == 0) GTEST_SKIP() << report;
  EXPECT_EQ(report.rfind("open read-only count=2 [PHRASE 2] failure: ", 0), 0u) << report;
  EXPECT_NE(report.find((dir / "P.DAT").string()), std::string::npos) << report;
  EXPECT_NE(report.find("write record 1"), std::string::npos) << report;
  EXPECT_EQ(test::readFile(dir / "P.DAT"), before);
}

TEST(PuzzleFileOpen, NothingIsCreatedThroughALink) {
  test::TempDir dir;
  std::filesystem::create_symlink(dir / "elsewhere" / "TARGET.DAT", dir / "DANGLING.DAT");
  // The target's folder must exist. Without it, creating a file through the link would fail anyway
  // and the test would prove nothing.
  std::filesystem::create_directory(dir / "elsewhere");
  PuzzleFile file(dir / "DANGLING.DAT");
  try {
    file.open(PuzzleFileMode::Editor);
    ADD_FAILURE() << "a dangling link opened";
  } catch (const FileFailure& failure) {
    EXPECT_NE(std::string(failure.what()).find("it is a link to a file that does not exist"), std::string::npos)
        << failure.what();
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere" / "TARGET.DAT"));
  // The game does not create it either: it is a missing file.
  PuzzleFile game(dir / "DANGLING.DAT");
  EXPECT_FALSE(game.open(PuzzleFileMode::Game));
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere" / "TARGET.DAT"));
}

// ---- More records than 16-bit numbers reach ----

TEST(PuzzleFileOverFull, PlaysItsFirst32767RecordsAndIsNeverChanged) {
  test::TempDir dir;
  std::string bytes;
  // 32770 records, three more than can be numbered. The phrases differ so that reading record
  // 32767 shows it is the right one and not the last in the file.
  for (int n = 1; n <= kMaxPuzzleRecords + 3; ++n) bytes += recordBytes("CAT", "PHRASE " + std::to_string(n));
  writeBytes(dir / "P.DAT", bytes);
  PuzzleFile file(dir / "P.DAT");
  ASSERT_TRUE(file.open(PuzzleFileMode::Editor));
  EXPECT_EQ(file.count(), kMaxPuzzleRecords);
  EXPECT_EQ(file.heldRecords(), kMaxPuzzleRecords + 3);
  EXPECT_TRUE(file.overFull());
  EXPECT_EQ(trimRight(file.read(kMaxPuzzleRecords).phrase), "PHRASE 32767");
  // Record 32767 is the last that can be numbered but not the last in the file, so removing it is
  // refused like the rest. The lambdas share one open file, so each refusal must also leave that
  // object fit to refuse the next change.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"remove", [&] { file.remove(1); }},
      {"remove the last", [&] { file.remove(kMaxPuzzleRecords); }},
      {"write", [&] { file.write(5, PuzzleRecord::make("NEW", "ONE")); }},
      {"append", [&] { file.append(PuzzleRecord::make("NEW", "ONE")); }},
  };
  for (const auto& [what, change] : changes) {
    EXPECT_ANY_THROW(change()) << what;
    EXPECT_EQ(test::readFile(dir / "P.DAT"), bytes) << what;
  }
  // One record fewer is an ordinary full file again.
  writeBytes(dir / "P.DAT", bytes.substr(0, static_cast<std::size_t>(kMaxPuzzleRecords) * kPuzzleRecordSize));
  // The file was replaced behind the object's back, so it is opened again to take the new length.
  // With exactly 32767 records it is full but not over-full, and removal works.
  ASSERT_TRUE(file.open(PuzzleFileMode::Editor));
  EXPECT_FALSE(file.overFull());
  file.remove(1);
  EXPECT_EQ(file.count(), kMaxPuzzleRecords - 1);
}

// ---- Failing writes ----

TEST(PuzzleFileFailure, AWriteThatFailsPartWayIsReportedAndEarlierRecordsStay) {
  test::TempDir dir;
  test::writePuzzles(dir / "P.DAT", numbered(2));
  const std::string before = test::readFile(dir / "P.DAT");
  // The file may grow to 150 bytes: the third record is written only in part.
  const std::string report = inChild([&]() -> std::string {
    // Passing the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, write() fails with EFBIG instead and the error can be reported.
    std::signal(SIGXFSZ, SIG_IGN);
    // Two records take 120 bytes, so 30 of the third record's 60 fit before the limit stops the
    // write.
    const rlimit limit{150, 150};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "skip: no file size limit";
    PuzzleFile file(dir / "P.DAT");
    file.open(PuzzleFileMode::Editor);
    try {
      file.append(PuzzleRecord::make("CAT 3", "PHRASE 3"));
      return "appended";
    } catch (const FileFailure& failure) {
      // The count is taken after the failure: it must still be 2, since a count raised before the
      // write succeeded would number a record that is not there.
      return std::string(failure.what()) + " count=" + std::to_string(file.count());
    }
  });
  if (report.rfind("skip: ", 0) == 0) GTEST_SKIP() << report;
  EXPECT_NE(report.find((dir / "P.DAT").string()), std::string::npos) << report;
  EXPECT_NE(report.find("append record 3"), std::string::npos) << report;
  EXPECT_NE(report.find(std::strerror(EFBIG)), std::string::npos) << report;
  EXPECT_NE(report.find("count=2"), std::string::npos) << report;
  // The part of the third record is cut off again, so the file still counts two.
  EXPECT_EQ(test::readFile(dir / "P.DAT"), before);
}

TEST(PuzzleFileFailure, AFullDeviceIsReported) {
  // On Linux every write to /dev/full fails with ENOSPC, which stands in for a full disk without
  // filling one. It is a device of length 0, so it opens with a count of 0 and the failed append
  // must leave it so.
  PuzzleFile file("/dev/full");
  ASSERT_TRUE(file.open(PuzzleFileMode::Game));
  try {
    file.append(PuzzleRecord::make("CAT", "PHRASE"));
    ADD_FAILURE() << "the append succeeded";
  } catch (const FileFailure& failure) {
    EXPECT_EQ(failure.file(), "/dev/full");
    EXPECT_NE(std::string(failure.what()).find(std::strerror(ENOSPC)), std::string::npos) << failure.what();
  }
  EXPECT_EQ(file.count(), 0);
}

}  // namespace
}  // namespace sw

// SPDX-License-Identifier: MIT
// The top-ten list: score texts and values, the gap sort's tie order, entering a winner into
// CHAMP.DAT, and the TOP TEN screen of both editions.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "console/display.h"
#include "edition/edition.h"
#include "files/file_failure.h"
#include "files/file_lock.h"
#include "files/top_ten.h"
#include "game/top_ten_screen.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/test_backend.h"

namespace sw {
namespace {

using Entries = std::array<ChampionRecord, kChampEntries>;

// Builds one 26-byte record: the name cut or padded to 20 characters, then the score aligned right
// in six. "ALICE" and "4200" give the name, 15 blanks and "  4200". An empty score becomes six
// blanks, which lets tests use the first 20 characters as a padded name. A score of more than six
// characters is not cut, so callers keep within that width.
std::string champRecord(const std::string& name, const std::string& score) {
  std::string n = name.substr(0, 20), s = score;
  n.resize(20, ' ');
  if (s.size() < 6) s.insert(0, 6 - s.size(), ' ');
  return n + s;
}

// A list of (name, total) as CHAMP.DAT records 1 to n.
std::string champList(const std::vector<std::pair<std::string, int>>& list) {
  std::string bytes;
  for (const auto& [name, total] : list) bytes += champRecord(name, std::to_string(total));
  return bytes;
}

// Records are counted from 1 and follow each other without separators, so record 11 starts at byte
// 260. If the file ends before the record starts, substr throws and the test fails.
std::string record(const std::string& file, int n) {
  return file.substr(static_cast<std::size_t>(n - 1) * kChampRecordSize, kChampRecordSize);
}

// The ten places with totals 10000, 9000, ..., 1000.
std::vector<std::pair<std::string, int>> fullList(int lowest_total = 1000) {
  std::vector<std::pair<std::string, int>> list;
  // PLAYER 1 has the highest total and PLAYER 10 the lowest. A lowest total of 3000 gives 3000 + 9
  // x 1000 = 12000 for the first.
  for (int i = 0; i < 10; ++i) list.emplace_back("PLAYER " + std::to_string(i + 1), lowest_total + (9 - i) * 1000);
  return list;
}

// Gives each test its own folder, edition and display, so a list written by one test is not seen
// by another. The edition is declared before the screen because members are initialized in that
// order and the screen is built from it. The constructor calls sw::edition with its namespace
// because the member of the same name hides the function.
struct TopTen {
  explicit TopTen(EditionId id = EditionId::Spinword)
      : edition(sw::edition(id)), screen(edition.screen) {
    screen.display.graphicsMode();
  }
  std::filesystem::path file() const { return dir / kChampFileName; }
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the list is opened. An existing file is overwritten.
  void given(const std::string& bytes) const { std::ofstream(file(), std::ios::binary) << bytes; }
  // Creates the list object anew for each winner, so a second call in the same test must find the
  // first winner in the file. The screen it draws stays available to text().
  std::string enter(const std::string& name, float total) {
    TopTenList(screen.display, edition, dir.path()).enterAndShow(name, total);
    return test::readFile(file());
  }
  // The text on the shown screen, zero bytes as blanks.
  std::string text(int row, int col, int length) const {
    std::string out;
    for (int c = col; c < col + length; ++c) {
      const std::uint8_t ch = screen.display.shown().cell(row, c).ch;
      out += ch == 0 ? ' ' : static_cast<char>(ch);
    }
    return out;
  }

  test::TempDir dir;
  const Edition& edition;
  test::TestDisplay screen;
};

// ---- Score texts ----

TEST(ScoreText, PlainPrintedFormRightAlignedInSixBytes) {
  const std::pair<float, const char*> cases[] = {
      {12500, " 12500"}, {350, "   350"},  {0, "     0"},       {99999, " 99999"},
      {-350, "  -350"},  {1, "     1"},
      // Six digits give up the sign position; beyond that the field is full.
      {100000, "100000"}, {123456, "123456"}, {999999, "999999"}, {1000000, "999999"},
      {3.0e9f, "999999"}};
  for (const auto& [total, text] : cases) EXPECT_EQ(scoreText(total), text) << total;
}

TEST(ScoreText, LargeTotalsKeepTheirValueAndSortAboveTheOthers) {
  // A float holds whole numbers of this size exactly, so the value read back can be compared for
  // equality.
  for (float total : {100000.0f, 123456.0f, 999999.0f}) {
    EXPECT_EQ(scoreValue(scoreText(total)), total);
    // Scores are ordered as bytes, not as numbers. This works because the texts are aligned right:
    // "100000" beats " 99999" since a digit is greater than a blank.
    EXPECT_GT(std::memcmp(scoreText(total).data(), scoreText(99999).data(), 6), 0) << total;
  }
  EXPECT_GT(std::memcmp(scoreText(123457).data(), scoreText(123456).data(), 6), 0);
}

TEST(ScoreValue, TheNumberReadAsADecimal) {
  // Leading blanks are skipped and reading stops at the first character that does not continue the
  // number, so " 12 34" is 12. Blanks, zero bytes and letters give 0 and no error, which lets an
  // unwritten record be read like any other.
  const std::pair<std::string, double> cases[] = {
      {" 12500", 12500}, {"   350", 350}, {"123456", 123456}, {"  -350", -350},
      {"      ", 0},     {std::string(6, '\0'), 0}, {"  ABC ", 0}, {" 12 34", 12}};
  for (const auto& [text, value] : cases) EXPECT_EQ(scoreValue(text), value) << "[" << text << "]";
}

// ---- The gap sort ----

Entries entriesOf(const std::vector<int>& totals) {
  // Names the entries A to K by their place before the sort, so that the order afterwards can be
  // read from the first letters. The caller must give a total for each of the eleven entries.
  Entries e{};
  for (std::size_t i = 0; i < e.size(); ++i) {
    e[i] = ChampionRecord{std::string(1, static_cast<char>('A' + i)) + std::string(19, ' '),
                          scoreText(static_cast<float>(totals[i]))};
  }
  return e;
}

std::string order(const Entries& e) {
  std::string names;
  for (const ChampionRecord& r : e) names += r.name[0];
  return names;
}

TEST(ChampionSort, TiesEndInTheOrderOfTheGapSort) {
  // Three totals, each several times: a stable sort would give DHKBFJACEGI.
  Entries e = entriesOf({1000, 2000, 1000, 3000, 1000, 2000, 1000, 3000, 1000, 2000, 3000});
  sortChampions(e);
  // K ends before D and H, and C behind I, though their totals are equal. Exchanges over a
  // distance cause this, so replacing the sort with a standard one would change the order of tied
  // players in the list.
  EXPECT_EQ(order(e), "KDHBFJAEGIC");
}

TEST(ChampionSort, OrdersOfTheGapSort) {
  // In the first row, KBADEFGHIJC is the result of two exchanges: K with C eight places up, then K
  // with A two places up. A sort that inserted K at the top would give KABCDEFGHIJ.
  const struct {
    std::vector<int> totals;  // of entries A to K
    const char* order;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 500}, "KBADEFGHIJC"},  // a first game
      {{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 5}, "ABCDEFKGHIJ"},   // the new entry after its tie
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "KJIHGFEDCBA"},  // reversed
      {{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}, "ABCDEFGHIJK"},    // all equal: nothing moves
      {{5, 5, 3, 3, 1, 1, 5, 3, 1, 5, 3}, "ABGJCDKHEFI"},
      {{100000, 99999, 0, 123456, 5, 99999, 0, 350, 12500, 999999, 350}, "JDAFBIKHEGC"},
  };
  for (const auto& c : cases) {
    Entries e = entriesOf(c.totals);
    sortChampions(e);
    EXPECT_EQ(order(e), c.order) << ::testing::PrintToString(c.totals);
  }
  // Whatever the totals, the scores end best first.
  std::mt19937 random(20240611);
  // Five possible totals for eleven entries make ties certain in each round. The fixed seed keeps
  // the rounds the same from run to run.
  std::uniform_int_distribution<int> few(0, 4);
  for (int n = 0; n < 200; ++n) {
    std::vector<int> totals(11);
    for (int& t : totals) t = few(random) * 250;
    Entries e = entriesOf(totals);
    sortChampions(e);
    for (std::size_t i = 1; i < e.size(); ++i) {
      ASSERT_GE(std::memcmp(e[i - 1].score.data(), e[i].score.data(), kChampScoreWidth), 0)
          << ::testing::PrintToString(totals);
    }
  }
  // Unwritten records (zero bytes) sort below every written one.
  Entries e = entriesOf({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // A zero byte is less than a blank, so an unwritten score falls below even "     0" and ends in
  // the last place.
  e[3].score = std::string(6, '\0');
  sortChampions(e);
  EXPECT_EQ(e[10].score, std::string(6, '\0'));
}

// ---- Entering a winner ----

TEST(TopTenEntry, FirstGameEverMakesElevenRecords) {
  TopTen t;
  const std::string file = t.enter("ALICE", 4200);
  ASSERT_EQ(file.size(), 11 * kChampRecordSize);
  // The winner appears twice: record 11 takes the new entry as it was given, and records 1 to 10
  // hold the sorted list. The places nobody has reached stay zero bytes.
  EXPECT_EQ(record(file, 1), champRecord("ALICE", "4200"));
  for (int n = 2; n <= 10; ++n) EXPECT_EQ(record(file, n), std::string(26, '\0')) << n;
  EXPECT_EQ(record(file, 11), champRecord("ALICE", "4200"));
}

TEST(TopTenEntry, ATotalEqualToTheTenthStaysOut) {
  TopTen t;
  const std::string list = champList(fullList(1000));
  t.given(list);
  const std::string file = t.enter("LATECOMER", 1000);
  // The newcomer ties with PLAYER 10 at 1000 and sorts behind, which leaves it in eleventh place.
  // Its entry is therefore found in record 11 alone.
  EXPECT_EQ(file.substr(0, 10 * kChampRecordSize), list);
  EXPECT_EQ(record(file, 11), champRecord("LATECOMER", "1000"));
}

TEST(TopTenEntry, AHigherTotalEntersAndTheTenthDropsOut) {
  TopTen t;
  t.given(champList(fullList(3000)));  // 12000 down to 3000
  const std::string file = t.enter("NEWCOMER", 12500);
  std::vector<std::pair<std::string, int>> expected = fullList(3000);
  expected.insert(expected.begin(), {"NEWCOMER", 12500});
  // Takes PLAYER 10 with 3000 off the expected list, as the new first place pushes the others down
  // by one.
  expected.pop_back();
  EXPECT_EQ(file.substr(0, 10 * kChampRecordSize), champList(expected));
}

TEST(TopTenEntry, ALongNameKeepsItsFirstTwentyCharacters) {
  TopTen t;
  const std::string file = t.enter("ABCDEFGHIJKLMNOPQRSTUVWXY", 800);
  EXPECT_EQ(record(file, 1), "ABCDEFGHIJKLMNOPQRST   800");
  // Row 11 is the first place of the list, and names start at column 25, so column 45 is the first
  // one past the name.
  EXPECT_EQ(t.text(11, 25, 20), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(t.text(11, 45, 1), " ") << "nothing of the name beyond 20 characters is shown";
}

TEST(TopTenEntry, AZeroTotalLeavesTheListUntouched) {
  TopTen t;
  // Out of order on purpose: a sort would change it.
  const std::string list = champList({{"LOW", 100}, {"HIGH", 9000}});
  t.given(list);
  const std::string file = t.enter("NOBODY", 0);
  EXPECT_EQ(file.substr(0, 2 * kChampRecordSize), list);
  // The file still grows to eleven records: the two given ones stay as they were, eight are filled
  // with zero bytes, and the entry with total 0 goes into record 11.
  EXPECT_EQ(file.substr(2 * kChampRecordSize, 8 * kChampRecordSize), std::string(8 * 26, '\0'));
  EXPECT_EQ(record(file, 11), champRecord("NOBODY", "0"));
  EXPECT_EQ(t.text(11, 25, 20), champRecord("LOW", "").substr(0, 20));
}

TEST(TopTenEntry, LargeTotalsEnterAtTheTop) {
  TopTen t;
  t.given(champList(fullList(90000)));  // 99000 down to 90000
  EXPECT_EQ(record(t.enter("BIG", 123456), 1), champRecord("BIG", "123456"));
  // Works on the file left by the call before. The total of five million is stored as 999999,
  // which still sorts above 123456.
  const std::string file = t.enter("HUGE", 5.0e6f);
  EXPECT_EQ(record(file, 1), champRecord("HUGE", "999999"));
  EXPECT_EQ(record(file, 2), champRecord("BIG", "123456"));
  EXPECT_EQ(record(file, 3), champRecord("PLAYER 1", "99000"));
}

TEST(TopTenEntry, AFileThatCannotBeWrittenIsAFileFailure) {
  TopTen t;
  std::filesystem::create_directory(t.dir / "FOLDER");
  std::filesystem::create_directory(t.dir / "FOLDER" / kChampFileName);
  std::filesystem::create_directory(t.dir / "FULL");
  // A link to an existing device, so following it leads to something that is neither a missing
  // file nor a folder.
  std::filesystem::create_symlink("/dev/full", t.dir / "FULL" / kChampFileName);
  std::filesystem::create_directory(t.dir / "DANGLING");
  std::filesystem::create_symlink(t.dir / "DANGLING" / "NOWHERE" , t.dir / "DANGLING" / kChampFileName);
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {t.dir / "MISSING", std::strerror(ENOENT)},
      {t.dir / "FOLDER", std::strerror(EISDIR)},
      // A device is never replaced by a file.
      {t.dir / "FULL", "it is not a regular file"},
      // Nothing is created through a link.
      {t.dir / "DANGLING", "it is a link to a file that does not exist"},
  };
  for (const auto& [folder, complaint] : cases) {
    // The exception is caught by hand because its text matters too: it must name the full path and
    // the reason.
    try {
      TopTenList(t.screen.display, t.edition, folder).enterAndShow("ANYONE", 500);
      ADD_FAILURE() << folder << ": no failure";
    } catch (const FileFailure& failure) {
      const std::string what = failure.what();
      EXPECT_NE(what.find((folder / kChampFileName).string()), std::string::npos) << what;
      EXPECT_NE(what.find(complaint), std::string::npos) << what;
    }
  }
  // A failure message would not be enough: neither the target of the dangling link may appear nor
  // the device vanish.
  EXPECT_FALSE(std::filesystem::exists(t.dir / "DANGLING" / "NOWHERE"));
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

// The list shown at the start of a game is read without waiting: a FIFO in its place (nobody
// writing to it) or a device is a file failure naming it, at once.
TEST(TopTenScreen, AListThatIsNotARegularFileIsRefusedAtOnce) {
  TopTen t;
  struct Case {
    const char* what;
    bool (*make)(const std::filesystem::path&);
  };
  const Case cases[] = {
      {"FIFO", [](const std::filesystem::path& f) { return ::mkfifo(f.c_str(), 0600) == 0; }},
      {"a link to a device", [](const std::filesystem::path& f) { return ::symlink("/dev/zero", f.c_str()) == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(t.file());
    ASSERT_TRUE(c.make(t.file()));
    const test::ChildReport child = test::runInChild([&]() -> std::string {
      ::alarm(10);  // a read that waits ends the child
      try {
        readChampions(t.file());
        return "read";
      } catch (const FileFailure& failure) {
        return failure.what();
      }
    });
    ASSERT_TRUE(child.ran) << child.text;
    EXPECT_TRUE(WIFEXITED(child.waitStatus)) << "the read waited";
    EXPECT_NE(child.text.find(t.file().string()), std::string::npos) << child.text;
    EXPECT_NE(child.text.find("it is not a regular file"), std::string::npos) << child.text;
  }
}

std::vector<std::string> namesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // A directory is listed in no particular order, so the names are sorted to compare them with a
  // fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// The file is replaced whole; what a reader sees of it stays as an in-place rewrite left it.
TEST(TopTenEntry, TheReplacedFileKeepsItsBytesPermissionsAndLink) {
  struct Case {
    const char* name;
    bool throughLink;
    mode_t mode;
    std::string tail;  // bytes past record 11
  };
  const Case cases[] = {
      {"PlainFile", false, 0644, ""},
      {"NarrowPermissions", false, 0600, ""},
      {"BytesPastRecordEleven", false, 0640, "KEEP THESE BYTES"},
      {"LinkToTheList", true, 0604, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TopTen t;
    std::filesystem::create_directory(t.dir / "lists");
    const std::filesystem::path list = c.throughLink ? t.dir / "lists" / "MINE.DAT" : t.file();
    // Record 11 holds an older entry that must be replaced, while the tail behind it must survive.
    // The two together show where the rewriting has to end.
    const std::string before = champList(fullList(3000)) + champRecord("LAST", "100") + c.tail;
    std::ofstream(list, std::ios::binary) << before;
    // The mode is set after the file is written, because the process's umask would otherwise take
    // bits away from it.
    ASSERT_EQ(::chmod(list.c_str(), c.mode), 0);
    // The link's target is relative to the folder of the link, not to the folder the tests run in.
    if (c.throughLink) std::filesystem::create_symlink("lists/MINE.DAT", t.file());

    TopTenList(t.screen.display, t.edition, t.dir.path()).enterAndShow("NEWCOMER", 12500);
    std::vector<std::pair<std::string, int>> expected = fullList(3000);
    expected.insert(expected.begin(), {"NEWCOMER", 12500});
    expected.pop_back();
    EXPECT_EQ(test::readFile(list), champList(expected) + champRecord("NEWCOMER", "12500") + c.tail);
    struct stat info {};
    ASSERT_EQ(::stat(list.c_str(), &info), 0);
    // The mask drops the file type and leaves the permission bits.
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    EXPECT_EQ(std::filesystem::is_symlink(t.file()), c.throughLink);
    EXPECT_EQ(namesIn(t.dir / "lists"), c.throughLink ? std::vector<std::string>{"MINE.DAT"} : std::vector<std::string>{});
    // Both folders are listed because a temporary file could be left beside the link or beside the
    // file it points to.
    EXPECT_EQ(namesIn(t.dir.path()), (std::vector<std::string>{kChampFileName, "lists"})) << "no temporary file stays";
  }
}

// While one game rewrites the list, another waits for it and then builds on the new list.
TEST(TopTenEntry, AGameWaitsForTheListThatAnotherGameHoldsLocked) {
  TopTen t;
  t.given(champList(fullList(3000)));
  const int fd = ::open(t.file().c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // An flock lock belongs to the opened file and not to the process. The second thread opens the
  // list itself, so it has to wait just as another program would.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  std::atomic<bool> done{false};
  std::thread other([&] {
    TopTenList(t.screen.display, t.edition, t.dir.path()).enterAndShow("SECOND", 20000);
    done = true;
  });
  // Time for the other thread to reach the lock. If it starts late, the check below passes without
  // proving anything, but slowness cannot make it fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(done) << "the list was rewritten while another game held it";
  // The holder replaces the file, as a game does, and lets go.
  const std::string first = champList({{"FIRST", 15000}}) + std::string(9 * 26, '\0') + champRecord("FIRST", "15000");
  const std::filesystem::path temp = t.dir / "new";
  std::ofstream(temp, std::ios::binary) << first;
  // The rename puts a new file under the name, while the waiting thread may hold the old one open.
  // Once it gets the lock it must work on the file that now has the name; going on with the old
  // contents would lose FIRST.
  std::filesystem::rename(temp, t.file());
  ::close(fd);
  // The thread must have finished before the file is read, and before t, which it uses, is
  // destroyed.
  other.join();
  const std::string after = test::readFile(t.file());
  EXPECT_EQ(record(after, 1), champRecord("SECOND", "20000"));
  EXPECT_EQ(record(after, 2), champRecord("FIRST", "15000")) << "the other game's entry was lost";
}

// Holds an exclusive lock on `file` from another open of it, as another game would, until
// `release` (or the end of the scope).
class LockHolder {
 public:
  explicit LockHolder(const std::filesystem::path& file) : fd_(::open(file.c_str(), O_RDWR)) {
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
  }
  ~LockHolder() {
    if (releaser_.joinable()) releaser_.join();
    release();
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  void releaseAfter(std::chrono::milliseconds delay) {
    releaser_ = std::thread([this, delay] {
      std::this_thread::sleep_for(delay);
      release();
    });
  }

 private:
  void release() {
    const int fd = fd_.exchange(-1);
    if (fd >= 0) ::close(fd);
  }
  std::atomic<int> fd_;
  std::thread releaser_;
};

// A list held by another program is waited for: past the notice time the wait is said
// once, past the limit it is given up with a report naming the lock, and nothing is written.
TEST(TopTenEntry, AListHeldByAnotherProgramIsWaitedForAloudAndGivenUpInTime) {
  using std::chrono::milliseconds;
  struct Case {
    const char* name;
    int releasedAfterMs;  // -1: held beyond the limit
    bool noticed;
  };
  const Case cases[] = {
      {"ReleasedBeforeTheNotice", 40, false},
      {"ReleasedAfterTheNotice", 400, true},
      {"HeldBeyondTheLimit", -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TopTen t;
    const std::string before = champList(fullList(3000)) + champRecord("LAST", "100");
    t.given(before);
    LockHolder other(t.file());
    if (c.releasedAfterMs >= 0) other.releaseAfter(milliseconds(c.releasedAfterMs));
    LockPatience patience{milliseconds(150), milliseconds(900), {}};
    int notices = 0;
    patience.onNotice = [&] { ++notices; };
    const auto start = std::chrono::steady_clock::now();
    try {
      const auto list = enterChampion(t.file(), {champRecord("NEWCOMER", "").substr(0, 20), " 12500"}, patience);
      EXPECT_GE(c.releasedAfterMs, 0) << "the list was written while another program held its lock";
      EXPECT_EQ(list[0].name, champRecord("NEWCOMER", "").substr(0, 20));
    } catch (const FileFailure& failure) {
      const std::string what = failure.what();
      EXPECT_LT(c.releasedAfterMs, 0) << what;
      EXPECT_NE(what.find(t.file().string()), std::string::npos) << what;
      EXPECT_NE(what.find("lock"), std::string::npos) << what;
      EXPECT_EQ(test::readFile(t.file()), before) << "written without the lock";
      const auto waited = std::chrono::steady_clock::now() - start;
      EXPECT_GE(waited, milliseconds(900));
      EXPECT_LT(waited, milliseconds(1500)) << "the wait went past its limit";
    }
    EXPECT_EQ(notices, c.noticed ? 1 : 0);
  }
}

// At the TOP TEN, a wait for the list of more than two seconds is said on the standard
// error and beside the screen (the window's title), and the note goes when the wait ends.
TEST(TopTenScreen, AWaitForTheListIsSaidOnStandardErrorAndBesideTheScreen) {
  TopTen t;
  t.given(champList(fullList(3000)));
  LockHolder other(t.file());
  other.releaseAfter(std::chrono::milliseconds(2400));
  testing::internal::CaptureStderr();
  const std::string after = t.enter("NEWCOMER", 12500);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, t.file().string() + ": the top-ten list is in use by another game; waiting for it\n");
  EXPECT_EQ(t.screen.backend.statusNotes,
            (std::vector<std::string>{"the top-ten list is in use by another game", ""}));
  EXPECT_EQ(record(after, 1), champRecord("NEWCOMER", "12500"));
}

// A long CHAMP.DAT (here 8 GiB, nearly all of it a hole) costs the memory and disk of a
// short one: only the eleven records are read and written, in place, and the rest stays;
// the list shown without an entry is read so too.
TEST(TopTenEntry, AHugeListFileIsChangedInPlaceWithTheMemoryAndDiskOfASmallOne) {
  TopTen t;
  const std::uint64_t size = 8ULL << 30;
  t.given(champList(fullList(3000)) + champRecord("LAST", "100"));
  {
    const int fd = ::open(t.file().c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "TAIL", 4, static_cast<off_t>(size - 4)), 4);
    ::close(fd);
  }
  struct stat before {};
  ASSERT_EQ(::stat(t.file().c_str(), &before), 0);
  const test::ChildReport child = test::runInChild([&]() -> std::string {
    rusage start {}, end {};
    ::getrusage(RUSAGE_SELF, &start);
    try {
      enterChampion(t.file(), {champRecord("NEWCOMER", "").substr(0, 20), " 12500"});
      // Shown without a new entry, the list is read the same way.
      if (readChampions(t.file())[0].name != champRecord("NEWCOMER", "").substr(0, 20)) return "not read back";
    } catch (const std::exception& e) {
      return std::string("failed: ") + e.what();
    }
    ::getrusage(RUSAGE_SELF, &end);
    return "grew " + std::to_string((end.ru_maxrss - start.ru_maxrss) / 1024) + " MiB";
  });
  ASSERT_TRUE(child.ran);
  ASSERT_EQ(child.text.rfind("grew ", 0), 0U) << child.text;
  EXPECT_LT(std::stol(child.text.substr(5)), 16) << child.text;
  struct stat after {};
  ASSERT_EQ(::stat(t.file().c_str(), &after), 0);
  EXPECT_EQ(static_cast<std::uint64_t>(after.st_size), size);
  EXPECT_EQ(after.st_ino, before.st_ino) << "rewritten whole";
  EXPECT_LT(after.st_blocks * 512, 1 << 20) << "the hole was filled";
  EXPECT_EQ(namesIn(t.dir.path()), std::vector<std::string>{kChampFileName}) << "a temporary file stayed";
  const int fd = ::open(t.file().c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  char head[26] = {}, tail[4] = {};
  ASSERT_EQ(::pread(fd, head, sizeof head, 0), 26);
  ASSERT_EQ(::pread(fd, tail, sizeof tail, static_cast<off_t>(size - 4)), 4);
  ::close(fd);
  EXPECT_EQ(std::string(head, 26), champRecord("NEWCOMER", "12500"));
  EXPECT_EQ(std::string(tail, 4), "TAIL");
}

// A process number that has just ended.
pid_t deadProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

// A kill while the list is written leaves its temporary file; the next write in the folder
// removes such files of processes that are gone, and nothing else.
TEST(TopTenEntry, TemporaryFilesOfGamesThatAreGoneAreRemovedAtTheNextWrite) {
  TopTen t;
  t.given(champList(fullList(3000)));
  const std::string dead = std::to_string(deadProcess());
  const std::string live = std::to_string(::getppid());
  const std::vector<std::string> gone = {".CHAMP.DAT." + dead + ".5a3f.0.tmp"};
  const std::vector<std::string> kept = {
      ".CHAMP.DAT." + live + ".5a3f.0.tmp",   // a game that still runs
      ".CHAMP.DAT.x" + dead + ".5a3f.0.tmp",  // not a process number
      ".CHAMP.DATA." + dead + ".0.tmp",       // another file's
      "CHAMP.DAT." + dead + ".0.tmp",         // not hidden: not one of ours
  };
  for (const auto& name : gone) std::ofstream(t.dir / name) << "half a list";
  for (const auto& name : kept) std::ofstream(t.dir / name) << "keep";
  std::filesystem::create_directory(t.dir / (".CHAMP.DAT." + dead + ".folder"));
  t.enter("NEWCOMER", 12500);
  for (const auto& name : gone) EXPECT_FALSE(std::filesystem::exists(t.dir / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(t.dir / name)) << name;
  EXPECT_TRUE(std::filesystem::is_directory(t.dir / (".CHAMP.DAT." + dead + ".folder")));
}

// A shared list in a folder where no new file may be made, CHAMP.DAT itself writable: the
// records are written in place (and to disk) instead of through a temporary file.
TEST(TopTenEntry, AFolderThatLetsNoFileBeMadeHasTheListWrittenInPlace) {
  TopTen t;
  const std::filesystem::path folder = t.dir / "shared";
  std::filesystem::create_directory(folder);
  const std::filesystem::path file = folder / kChampFileName;
  std::ofstream(file, std::ios::binary) << champList(fullList(3000)) + champRecord("LAST", "100");
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  const test::ChildReport child = test::runInChild([&]() -> std::string {
    // Permission bits refuse nothing to root: the child becomes user 65534, who owns the
    // list but not the folder.
    if (::geteuid() == 0) {
      if (::chown(file.c_str(), 65534, 65534) != 0 || ::chmod(folder.c_str(), 0755) != 0) return "skip: chown failed";
      ::chmod(t.dir.path().c_str(), 0755);
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) return "skip: cannot become user 65534";
    } else if (::chmod(folder.c_str(), 0555) != 0) {
      return "skip: chmod failed";
    }
    if (::access(folder.c_str(), W_OK) == 0) return "skip: the folder is still writable";
    try {
      const auto list = enterChampion(file, {champRecord("NEWCOMER", "").substr(0, 20), " 12500"});
      return list[0].name == champRecord("NEWCOMER", "").substr(0, 20) ? "ok" : "not entered: " + list[0].name;
    } catch (const std::exception& e) {
      return e.what();
    }
  });
  ::chmod(folder.c_str(), 0755);
  ASSERT_TRUE(child.ran);
  if (child.text.rfind("skip: ", 0) == 0) GTEST_SKIP() << child.text.substr(6);
  EXPECT_EQ(child.text, "ok");
  std::vector<std::pair<std::string, int>> expected = fullList(3000);
  expected.insert(expected.begin(), {"NEWCOMER", 12500});
  expected.pop_back();
  EXPECT_EQ(test::readFile(file), champList(expected) + champRecord("NEWCOMER", "12500"));
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{kChampFileName});
}

// ---- The screen ----

TEST(TopTenScreen, TextsStandAtTheirRowsAndColumnsInBothEditions) {
  for (EditionId id : {EditionId::Spinword, EditionId::Turnword}) {
    SCOPED_TRACE(id == EditionId::Spinword ? "SPINWORD" : "TURNWORD");
    TopTen t(id);
    std::vector<std::pair<std::string, int>> list = fullList(1000);
    // Eight players from 10000 down to 3000 remain. The winner's 5500 goes between 6000 and 5000
    // into sixth place, and as place n stands on row 10 + n, that is row 16. The tenth place on
    // row 20 stays unwritten.
    list.resize(8);  // with the winner, nine places are written
    t.given(champList(list));
    // Starts from another colour, so the 14 found at the end must have been set by the list's own
    // screen.
    t.screen.display.setColor(3);
    t.enter("WINNER", 5500);

    EXPECT_EQ(t.text(5, 33, 16), "TOP TEN WHEELERS");
    // The heading starts at column 13, which puts NAME at column 31 and SCORE at 55, the column
    // where the score texts begin.
    EXPECT_EQ(t.text(8, 13, 47), "No." + std::string(15, ' ') + "NAME" + std::string(20, ' ') + "SCORE");
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(t.text(10 + i, 12, 3), "  " + std::to_string(i)) << i;
    EXPECT_EQ(t.text(20, 12, 3), " 10");
    EXPECT_EQ(t.text(11, 25, 20), champRecord("PLAYER 1", "").substr(0, 20));
    EXPECT_EQ(t.text(11, 55, 6), " 10000");
    EXPECT_EQ(t.text(16, 25, 20), champRecord("WINNER", "").substr(0, 20));
    EXPECT_EQ(t.text(16, 55, 6), "  5500");
    EXPECT_EQ(t.text(17, 55, 6), "  5000");
    EXPECT_EQ(t.text(19, 55, 6), "  3000");
    // Runs from the first name column, 25, to the last score column, 60. The record behind it
    // holds zero bytes, which text() turns into blanks.
    EXPECT_EQ(t.text(20, 25, 36), std::string(36, ' ')) << "an unwritten place shows blank";
    EXPECT_EQ(test::readFile(t.file()).size(), 11 * kChampRecordSize);
    EXPECT_EQ(t.screen.display.foreground(), 14);
    EXPECT_EQ(t.screen.display.shown().cell(5, 33).fg, 14);
  }
}

TEST(TopTenScreen, FrameAndCloudInTheEditionsColours) {
  struct Probe {
    int x, y, attr;
  };
  for (EditionId id : {EditionId::Spinword, EditionId::Turnword}) {
    SCOPED_TRACE(id == EditionId::Spinword ? "SPINWORD" : "TURNWORD");
    TopTen t(id);
    t.enter("WINNER", 5500);
    const Display& d = t.screen.display;
    const int cloud_y = t.edition.topTenCloudY;
    const int bottom = t.edition.topTenPanel.y2;
    // Places that differ between the editions are derived from the edition's panel and cloud
    // height, so one table serves both. The values are attributes, not colours, and do not depend
    // on the palette in force.
    const Probe probes[] = {
        {5, 5, 3},                    // background
        {30, bottom - 5, 4},          // panel
        {100, bottom + 3, 1},         // shadow below
        {622, 100, 1},                // shadow right
        {220, cloud_y, 9},            // the first disc, left of the title
        {410, cloud_y, 9},            // the last disc
        {245, cloud_y - 40, 4},       // above the cloud
    };
    const Page& page = d.shown();
    for (const Probe& p : probes) {
      // Pixels are stored row after row, so a point is found at y times the page width plus x.
      EXPECT_EQ(page.pixels[static_cast<std::size_t>(p.y * page.widthPx + p.x)], p.attr)
          << "(" << p.x << "," << p.y << ")";
    }
    // SPINWORD must have palette set 1 in force. For TURNWORD the page written to and the page
    // shown must both be 0, so that what is drawn is also what the player sees.
    if (id == EditionId::Spinword) {
      EXPECT_EQ(d.paletteSetInForce(), 1);
    } else {
      EXPECT_EQ(d.writtenPage(), 0);
      EXPECT_EQ(d.shownPage(), 0);
    }
  }
}

}  // namespace
}  // namespace sw

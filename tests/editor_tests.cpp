// SPDX-License-Identifier: MIT
// The puzzle editor driven as a user drives it: keys pressed at each idle poll, the text
// screen and the puzzle file looked at in between.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/display.h"
#include "edition/edition.h"
#include "editor/puzzle_editor.h"
#include "files/file_failure.h"
#include "files/fixed_field.h"
#include "files/puzzle_file.h"
#include "programs/harness/harness.h"
#include "support/param_names.h"
#include "support/temp_dir.h"
#include "support/test_backend.h"

namespace sw {
namespace {

using Puzzles = std::vector<std::pair<std::string, std::string>>;

// Also lets a test look at the screen while a pause runs (a pause is no idle poll).
class PausingBackend : public test::TestBackend {
 public:
  // The hook runs before the base class handles the wait, so it sees the screen and the file as
  // they are when the pause begins.
  void wait(double seconds, bool until_key) override {
    // An empty std::function throws when called, and most tests set no hook.
    if (on_wait) on_wait();
    TestBackend::wait(seconds, until_key);
  }
  std::function<void()> on_wait;
};

// "CAT n" / "PHRASE NUMBER n" for n = 1 to count.
Puzzles numbered(int count) {
  Puzzles out;
  for (int n = 1; n <= count; ++n)
    out.emplace_back("CAT " + std::to_string(n), "PHRASE NUMBER " + std::to_string(n));
  return out;
}

// What a row reads when text starts in column col, counted from 1: at(25, x) is 24 blanks and x. A
// col below 1 would ask for a huge number of blanks.
std::string at(int col, const std::string& text) { return std::string(col - 1, ' ') + text; }

// One editor run over a fresh directory. Each scripted step runs at one idle poll; when the
// script is used up the session stops where it stands.
class EditorSession {
 public:
  // Members are built in the order they are declared, not as listed here: the directory has to
  // exist before the file path is made, and the backend before the display that uses it.
  explicit EditorSession(EditionId id = EditionId::Spinword)
      : edition_(edition(id)),
        display_(edition_.screen, backend_),
        file_(dir_ / edition_.puzzleFileName) {
    // The whole script hangs on this hook. Each time the editor has nothing left to read it takes
    // one step, which presses keys or looks at the screen, and the editor then works on until it
    // is idle again.
    backend_.onIdle = [this] {
      // Thrown from inside the editor's own wait, this unwinds the editor and is caught in run().
      if (steps_.empty()) throw GameStopped{};
      // The step is moved out first because pop_front destroys the element it came from.
      Step step = std::move(steps_.front());
      steps_.pop_front();
      step();
    };
  }

  void store(const Puzzles& puzzles) { test::writePuzzles(path(), puzzles); }

  // Puts the bytes into the queue as one step, so the editor gets them together. They are captured
  // by value, as the step runs long after this call has returned.
  EditorSession& keys(const std::string& bytes) {
    steps_.push_back([this, bytes] {
      // The cast keeps a byte above 127 from turning negative where char is signed.
      for (char c : bytes) display_.pressKey(ordinaryKey(static_cast<std::uint8_t>(c)));
    });
    return *this;
  }
  EditorSession& line(const std::string& text) { return keys(text + "\r"); }
  EditorSession& extended(std::uint8_t scan_code) {
    steps_.push_back([this, scan_code] { display_.pressKey(extendedKey(scan_code)); });
    return *this;
  }
  // Runs the check at the next idle poll, when the editor has dealt with the keys before it.
  // Checks often capture locals by reference, so those have to live until run() is over.
  EditorSession& look(std::function<void()> check) {
    steps_.push_back(std::move(check));
    return *this;
  }

  // Nothing when the script ran out before the editor left.
  std::optional<EditorExit> run() {
    // The editor lives for this call alone, while display and file belong to the session and can
    // still be examined afterwards. Exceptions other than GameStopped pass through to the test.
    PuzzleEditor editor(display_, edition_, file_);
    try {
      return editor.run();
    } catch (const GameStopped&) {
      return std::nullopt;
    }
  }

  // Row r of the text screen, code page 437 bytes, without its trailing blanks.
  std::string row(int r) const {
    std::string text;
    const Page& page = display_.shown();
    for (int c = 1; c <= page.cols; ++c) {
      // A cell that holds 0 is read as a blank, so that it compares equal to one where a blank was
      // written.
      const std::uint8_t ch = page.cell(r, c).ch;
      text += static_cast<char>(ch == 0 ? ' ' : ch);
    }
    return trimRight(text);
  }
  // Row r is at index r - 1: the puzzle count in row 5 is screen()[4].
  std::vector<std::string> screen() const {
    std::vector<std::string> rows;
    for (int r = 1; r <= display_.shown().rows; ++r) rows.push_back(row(r));
    return rows;
  }

  // The file as (category, phrase) pairs without their padding.
  Puzzles records() const {
    const std::string bytes = test::readFile(path());
    Puzzles out;
    // Walks the file in steps of 60 bytes, 20 for the category and 40 for the phrase. A shorter
    // piece at the end is left out, so tests that care about each byte use fileBytes() or the file
    // size.
    for (std::size_t at_byte = 0; at_byte + kPuzzleRecordSize <= bytes.size(); at_byte += kPuzzleRecordSize)
      out.emplace_back(trimRight(bytes.substr(at_byte, kCategoryWidth)),
                       trimRight(bytes.substr(at_byte + kCategoryWidth, kPhraseWidth)));
    return out;
  }
  std::string fileBytes() const { return test::readFile(path()); }
  std::filesystem::path path() const { return dir_ / edition_.puzzleFileName; }

  int bells() const {
    int n = 0;
    for (const std::string& s : backend_.sounds) n += s == "bell" ? 1 : 0;
    return n;
  }
  // Looks the editor never reached are not run and cannot fail. Checking this after run() shows
  // that it did not leave early and skip some of them.
  bool scriptUsedUp() const { return steps_.empty(); }

  // The tests read these members directly. Their order matters for construction, as each one uses
  // those above it.
  const Edition& edition_;
  test::TempDir dir_;
  PausingBackend backend_;
  Display display_;
  PuzzleFile file_;

 private:
  using Step = std::function<void()>;
  std::deque<Step> steps_;
};

std::string esc() { return std::string(1, keychar::Esc); }

using test::caseName;
using test::editionName;

class EditorBothEditions : public ::testing::TestWithParam<EditionId> {};
INSTANTIATE_TEST_SUITE_P(Editions, EditorBothEditions,
                         ::testing::Values(EditionId::Spinword, EditionId::Turnword),
                         editionName);

// ---- Main menu, Play and Quit ----

TEST_P(EditorBothEditions, MainMenuShowsCountIgnoresOtherKeysAndQuits) {
  EditorSession s(GetParam());
  s.store(numbered(3));
  std::vector<std::string> menu;
  // The screen is kept from the first idle poll, since Quit clears it. Esc, 9, A and F1 are no
  // choices of this menu and must leave it exactly as it was.
  s.look([&] { menu = s.screen(); })
      .keys(esc() + "9" + std::string(1, 'A'))
      .extended(scan::F1)
      .look([&] { EXPECT_EQ(s.screen(), menu) << "ignored keys change nothing"; })
      .keys("4");
  const auto exit = s.run();

  ASSERT_EQ(menu.size(), 25u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(menu[1 + i], at(25, s.edition_.mainMenuFrame[i]));
  EXPECT_EQ(menu[4], at(32, "There Are  3  Puzzles."));
  EXPECT_EQ(menu[8], at(35, "1.  Add Puzzle"));
  EXPECT_EQ(menu[10], at(35, "2.  Edit Puzzle"));
  EXPECT_EQ(menu[12], at(35, s.edition_.playOption));
  EXPECT_EQ(menu[14], at(35, "4.  Quit"));
  EXPECT_EQ(menu[23], at(30, "[Select a MENU Option Number]"));

  // ASSERT, because a script that ran out would give no value, and the checks that follow describe
  // the state after leaving.
  ASSERT_EQ(exit, EditorExit::Quit);
  EXPECT_EQ(s.display_.keyLocks(), 128);
  EXPECT_EQ(s.display_.mode(), Mode::Text);
  EXPECT_EQ(s.screen(), std::vector<std::string>(25, ""));
  EXPECT_EQ(s.records(), numbered(3));
}

TEST(Editor, MissingFileIsCreatedEmptyAndPlayClosesIt) {
  EditorSession s;
  std::string count_row;
  // No store() comes first, so the editor meets a directory without a puzzle file.
  s.look([&] { count_row = s.row(5); }).keys("3");
  const auto exit = s.run();
  EXPECT_EQ(count_row, at(32, "There Are  0  Puzzles."));
  ASSERT_EQ(exit, EditorExit::Play);
  // Leaving by Play also closes the file, and the file it made stays behind with no records in it.
  EXPECT_FALSE(s.file_.isOpen());
  EXPECT_TRUE(std::filesystem::exists(s.path()));
  EXPECT_EQ(std::filesystem::file_size(s.path()), 0u);
  EXPECT_EQ(s.screen(), std::vector<std::string>(25, ""));
}

// ---- Adding ----

TEST_P(EditorBothEditions, AddScreenAppendsThePaddedPuzzle) {
  EditorSession s(GetParam());
  std::vector<std::string> asked_category, asked_phrase;
  // Each look falls on the idle poll where the editor waits for the next line, so one screen is
  // taken with the category asked and one with the phrase asked.
  s.keys("1")
      .look([&] { asked_category = s.screen(); })
      .line("GEOGRAPHY")
      .look([&] { asked_phrase = s.screen(); })
      .line("NEW YORK CITY")
      .look([&] { EXPECT_EQ(s.row(5), at(32, "There Are  1  Puzzles.")); });
  s.run();

  for (int i = 0; i < 3; ++i) EXPECT_EQ(asked_category[1 + i], at(30, s.edition_.addFrame[i]));
  EXPECT_EQ(asked_category[4], at(32, "* ADD  PUZZLE # 1  *"));
  EXPECT_EQ(asked_category[11], " What is the puzzle CATEGORY?");
  EXPECT_EQ(asked_phrase[13], " Type in the puzzle:");
  EXPECT_EQ(asked_phrase[15], "?");
  // Compared as raw bytes, because records() trims the padding. GEOGRAPHY has 9 letters and gets
  // 11 blanks, and the phrase is filled up to 40.
  EXPECT_EQ(s.fileBytes(), padRight("GEOGRAPHY", 20) + padRight("NEW YORK CITY", 40));
}

// One pass through the Add screen. Where no rows are given, the case is judged by the stored
// records and by the return to the main menu.
struct AddCase {
  const char* name;
  std::vector<std::string> lines;        // typed after key 1
  bool message;                          // a refusal waits for a key
  std::vector<std::pair<int, std::string>> rows;  // seen after the last line
  Puzzles stored;                        // the file afterwards (it starts empty)
};

// GoogleTest finds this by argument type and names the case by it in failure messages, where it
// would otherwise print the raw bytes.
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class EditorAdd : public ::testing::TestWithParam<AddCase> {};

TEST_P(EditorAdd, ChecksLengthsAndLineItems) {
  const AddCase& c = GetParam();
  EditorSession s;
  s.keys("1");
  for (const std::string& l : c.lines) s.line(l);
  s.look([&] {
    for (const auto& [r, text] : c.rows) EXPECT_EQ(s.row(r), text) << "row " << r;
  });
  // A refusal stays on the screen until a key comes. Without a refusal no key may be sent, since
  // it would go to the main menu.
  if (c.message) s.keys(" ");
  s.look([&] { EXPECT_EQ(s.row(3), at(25, s.edition_.mainMenuFrame[1])) << "back at the main menu"; });
  s.run();
  // Without this, a wrong message flag that left steps unread could pass unseen.
  EXPECT_TRUE(s.scriptUsedUp());
  EXPECT_EQ(s.records(), c.stored);
}

const std::string k20 = "ABCDEFGHIJKLMNOPQRST";
// 20 letters, then 6 letters, a blank and 13 letters: exactly the 40 of the widest phrase. It is
// built from k20, which therefore has to be defined above it.
const std::string k40 = k20 + "UVWXYZ ABCDEFGHIJKLM";

// The limits are tried on both sides: 20 and 40 characters are stored, 21 and 41 are refused and
// not cut. A comma outside quotes splits the line into two items, so the phrase is asked again and
// the next line, HELLO, is what gets stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorAdd,
    ::testing::Values(
        AddCase{"ExactWidthsAccepted", {k20, k40}, false, {}, {{k20, k40}}},
        AddCase{"Category21Refused",
                {k20 + "U"},
                true,
                {{14, "Sorry, this category has 21  characters."},
                 {15, "Maximum category length is 20 characters."},
                 {23, at(30, "Press any key to continue.")}},
                {}},
        AddCase{"Phrase41Refused",
                {"CAT", k40 + "!"},
                true,
                {{18, "Sorry, this puzzle has 41  characters."},
                 {19, "Maximum puzzle length is 40 characters."},
                 {23, at(30, "Press any key to continue.")}},
                {}},
        AddCase{"EmptyCategoryCancels", {""}, false, {}, {}},
        AddCase{"EmptyPhraseCancels", {"CAT", ""}, false, {}, {}},
        AddCase{"QuotedCommaKept", {"SAYING", "\"HELLO, WORLD\""}, false, {}, {{"SAYING", "HELLO, WORLD"}}},
        AddCase{"UnquotedCommaAskedAgain",
                {"SAYING", "HELLO, WORLD", "HELLO"},
                false,
                {},
                {{"SAYING", "HELLO"}}}),
    caseName<AddCase>);

TEST(Editor, UnquotedCommaShowsRedoFromStart) {
  EditorSession s;
  s.keys("1").line("SAYING").line("HELLO, WORLD").look([&] {
    // The phrase was typed on row 16, so the message comes on row 17 and the new prompt below it.
    EXPECT_EQ(s.row(17), "Redo from start");
    EXPECT_EQ(s.row(18), "?");
  });
  s.run();
  EXPECT_TRUE(s.records().empty()) << "nothing is written while the phrase is asked again";
}

struct DuplicateCase {
  const char* name;
  std::string typed;
  int duplicateOf;  // 0: not a duplicate, stored as `storedAs`
  std::string storedAs;
};

void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.name; }

class EditorDuplicate : public ::testing::TestWithParam<DuplicateCase> {};

TEST_P(EditorDuplicate, ComparesThePaddedPhraseByteForByte) {
  const DuplicateCase& c = GetParam();
  // SAME stands at 2 and 3 on purpose: the message has to name the lower number.
  const Puzzles start = {{"ANIMAL", "BIG CAT"}, {"ONE", "SAME"}, {"TWO", "SAME"}};
  EditorSession s;
  s.store(start);
  std::vector<std::string> shown;
  s.keys("1").line("OTHER").line(c.typed).look([&] { shown = s.screen(); });
  // The duplicate message waits for a key; the menu behind it still counts three puzzles.
  if (c.duplicateOf != 0) s.keys(" ").look([&] { EXPECT_EQ(s.row(5), at(32, "There Are  3  Puzzles.")); });
  s.run();

  Puzzles expected = start;
  // A new phrase goes at the end and rings no bell, and the menu counts 4 at once. A duplicate
  // rings once, names the record it equals and leaves the file as it was.
  if (c.duplicateOf == 0) {
    expected.emplace_back("OTHER", c.storedAs);
    EXPECT_EQ(s.bells(), 0);
    EXPECT_EQ(shown[4], at(32, "There Are  4  Puzzles."));
  } else {
    EXPECT_EQ(s.bells(), 1);
    EXPECT_EQ(shown[11], at(20, "THIS PUZZLE ALREADY EXISTS AS PUZZLE # " + std::to_string(c.duplicateOf)));
    EXPECT_EQ(shown[22], at(30, "Press any key to continue."));
  }
  EXPECT_EQ(s.records(), expected);
}

// Capitals are made and outer blanks dropped before the comparison, so "big Cat" meets record 1.
// Inner blanks count: "BIG  CAT" with two of them is a different phrase and is stored as typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorDuplicate,
    ::testing::Values(DuplicateCase{"SmallLettersAreStoredAsCapitals", "red hat's", 0, "RED HAT'S"},
                      DuplicateCase{"SmallLettersDuplicateTheirCapitals", "big Cat", 1, ""},
                      DuplicateCase{"InnerBlanksDiffer", "BIG  CAT", 0, "BIG  CAT"},
                      DuplicateCase{"OuterBlanksAreLost", "   BIG CAT   ", 1, ""},
                      DuplicateCase{"FirstEqualRecordNamed", "SAME", 2, ""}),
    caseName<DuplicateCase>);

TEST(Editor, FullFileTakesNoMorePuzzles) {
  EditorSession s;
  // 32767 records of 60 bytes are 1966020 bytes. The content does not matter here, as the refusal
  // depends on the number of records.
  std::string bytes(static_cast<std::size_t>(kMaxPuzzleRecords) * kPuzzleRecordSize, 'X');
  { std::ofstream(s.path(), std::ios::binary) << bytes; }
  // Key 1 alone brings the refusal: no category is asked for, and one key leads back to the main
  // menu.
  s.keys("1").look([&] { EXPECT_EQ(s.row(23), at(30, "Press any key to continue.")); }).keys(" ").look([&] {
    EXPECT_EQ(s.row(3), at(25, s.edition_.mainMenuFrame[1]));
  });
  s.run();
  EXPECT_TRUE(s.scriptUsedUp());
  EXPECT_EQ(std::filesystem::file_size(s.path()), bytes.size());
}

// ---- EDIT menu, search and locate ----

TEST_P(EditorBothEditions, EditMenuLayoutAndWaysBack) {
  EditorSession s(GetParam());
  s.store(numbered(2));
  std::vector<std::string> menu;
  // Both ways back are tried, key 5 here and Esc in the next script line.
  s.keys("2").look([&] { menu = s.screen(); }).keys("5").look([&] {
    EXPECT_EQ(s.row(3), at(25, s.edition_.mainMenuFrame[1]));
  });
  s.keys("2").keys(esc()).look([&] { EXPECT_EQ(s.row(3), at(25, s.edition_.mainMenuFrame[1])); });
  s.run();
  EXPECT_TRUE(s.scriptUsedUp());

  // The screen gives code page 437 bytes, so the frame, written here in UTF-8, is converted before
  // it is compared.
  EXPECT_EQ(menu[1], at(32, cp437("╔════════════════════╗")));
  EXPECT_EQ(menu[2], at(32, s.edition_.editMenuTitle));
  EXPECT_EQ(menu[3], at(32, cp437("╚════════════════════╝")));
  EXPECT_EQ(menu[4], at(32, "There Are  2  Puzzles."));
  EXPECT_EQ(menu[8], at(32, "1.  Find The # Of A Puzzle To Edit"));
  EXPECT_EQ(menu[10], at(32, "2.  Edit Puzzle & Category"));
  EXPECT_EQ(menu[12], at(32, "3.  View Puzzles"));
  EXPECT_EQ(menu[14], at(32, s.edition_.deleteOption));
  EXPECT_EQ(menu[16], at(32, "5.  Return to Main Editor Menu"));
  EXPECT_EQ(menu[23], at(30, "[Select a MENU Option Number]"));
}

TEST(Editor, SearchFindsThePuzzleAndOpensIt) {
  EditorSession s;
  s.store({{"ONE", "FIRST"}, {"FRUIT", "APPLE"}, {"THREE", "APPLE"}});
  std::vector<std::string> found;
  // APPLE is in records 2 and 3, and the search stops at the first. The next key opens that record
  // on the EDIT screen without its number being typed.
  s.keys("2").keys("1").line("APPLE").look([&] { found = s.screen(); }).keys(" ").look([&] {
    EXPECT_EQ(s.row(6), "Puzzle # 2");
    EXPECT_EQ(s.row(8), "PUZZLE: APPLE");
    EXPECT_EQ(s.row(9), "CATEGORY: FRUIT");
  });
  s.run();
  EXPECT_TRUE(s.scriptUsedUp());
  EXPECT_EQ(s.bells(), 1);
  EXPECT_EQ(found[2], at(32, cp437("║    PUZZLE SEARCH   ║")));
  EXPECT_EQ(found[11], " This is puzzle # 2");
  EXPECT_EQ(found[12], "It is in CATEGORY: FRUIT");
  EXPECT_EQ(found[23], at(30, "Press any key to EDIT."));
}

TEST(Editor, FailedSearchLeadsToTheMainMenu) {
  EditorSession s;
  s.store({{"FRUIT", "APPLE"}});
  // The small letters are the point: unlike Add, the search does not turn what is typed into
  // capitals, so apple does not find APPLE.
  s.keys("2").keys("1").line("apple").look([&] {
    EXPECT_EQ(s.row(12), at(20, "THIS PUZZLE IS NOT IN THE DATA FILE"));
    EXPECT_EQ(s.row(20), at(30, "Press any key to continue."));
  });
  // After a failed search the key leads to the main menu, not to the EDIT menu the search was
  // started from.
  s.keys(" ").look([&] { EXPECT_EQ(s.row(3), at(25, s.edition_.mainMenuFrame[1])); });
  s.run();
  EXPECT_TRUE(s.scriptUsedUp());
  EXPECT_EQ(s.bells(), 0);
}

class EditorLocateRefused : public ::testing::TestWithParam<const char*> {};

TEST_P(EditorLocateRefused, NumberOutsideTheFileRingsAndReturns) {
  EditorSession s;
  s.store(numbered(3));
  // The EDIT menu is back at the next idle poll with no key pressed: a wrong number rings the bell
  // but shows no message that waits.
  s.keys("2").keys("2").line(GetParam()).look([&] {
    EXPECT_EQ(s.row(3), at(32, s.edition_.editMenuTitle));
  });
  s.run();
  EXPECT_TRUE(s.scriptUsedUp());
  EXPECT_EQ(s.bells(), 1);
  EXPECT_EQ(s.records(), numbered(3));
}

// 0 and -2 lie below the first record, and 4 is one past the three in the file.
INSTANTIATE_TEST_SUITE_P(Numbers, EditorLocateRefused, ::testing::Values("0", "-2", "4"));

// ---- The EDIT screen ----

TEST(Editor, EditScreenLayout) {
  EditorSession s;
  s.store(numbered(3));
  // The first 2 opens the EDIT menu, the second chooses Edit, and the line gives the record
  // number.
  s.keys("2").keys("2").line("2").look([&] {
    const std::vector<std::string> shown = s.screen();
    EXPECT_EQ(shown[2], at(32, cp437("║        EDIT        ║")));
    EXPECT_EQ(shown[5], "Puzzle # 2");
    EXPECT_EQ(shown[7], "PUZZLE: PHRASE NUMBER 2");
    EXPECT_EQ(shown[8], "CATEGORY: CAT 2");
    EXPECT_EQ(shown[11], "Select:     1.  Edit PUZZLE");
    EXPECT_EQ(shown[13], at(13, "2.  Edit CATEGORY"));
    EXPECT_EQ(shown[15], at(13, "3.  Delete this puzzle"));
    EXPECT_EQ(shown[17], at(13, "4.  Return to EDIT Menu"));
  });
  s.run();
  EXPECT_TRUE(s.scriptUsedUp());
}

// A change to record 2 of three, made in one of its two fields; the other field has to come
// through untouched.
struct EditCase {
  const char* name;
  char key;           // 1 phrase, 2 category
  std::string typed;
  std::pair<std::string, std::string> stored;  // record 2 afterwards
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditorEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditorEdit, StoresOnlyOnKey4ByTheStoreRule) {
  const EditCase& c = GetParam();
  EditorSession s;
  s.store(numbered(3));
  // Record 2 as it lies in the file, padding included.
  const std::string before = padRight("CAT 2", 20) + padRight("PHRASE NUMBER 2", 40);
  const int shown_row = c.key == '1' ? 8 : 9;
  const std::string label = c.key == '1' ? "PUZZLE: " : "CATEGORY: ";
  s.keys("2").keys("2").line("2").keys(std::string(1, c.key)).look([&] {
    EXPECT_EQ(s.row(20), c.key == '1' ? "Input PUZZLE:" : "Input CATEGORY:");
  });
  s.line(c.typed).look([&] {
    // The new text is shown before it is stored: a phrase already in capitals, a category as
    // typed, and both still at full length even when they are too long for the file.
    EXPECT_EQ(s.row(shown_row), trimRight(label + (c.key == '1' ? phraseCapitals(c.typed) : c.typed)));
    EXPECT_EQ(s.row(20), "");
    EXPECT_EQ(s.row(22), "");
    // Record 2 starts at byte (2 - 1) * 60 = 60.
    EXPECT_EQ(s.fileBytes().substr(60, 60), before) << "nothing is written before key 4";
  });
  s.keys("4").look([&] { EXPECT_EQ(s.row(3), at(32, s.edition_.editMenuTitle)); });
  s.run();
  EXPECT_TRUE(s.scriptUsedUp());

  Puzzles expected = numbered(3);
  // Records 1 and 3 stay in expected as they were, so a write to the wrong place shows up too.
  expected[1] = c.stored;
  EXPECT_EQ(s.records(), expected);
}

const std::string k45 = k40 + "OPQRS";

// Text that is too long is cut here, while Add refuses it: 45 characters keep their first 40 and a
// category of 25 its first 20. An empty phrase is accepted and stored as blanks, where Add would
// cancel.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorEdit,
    ::testing::Values(EditCase{"PhraseOf45Keeps40", '1', k45, {"CAT 2", k40}},
                      EditCase{"CategoryOf25Keeps20", '2', k20 + "UVWXY", {k20, "PHRASE NUMBER 2"}},
                      EditCase{"EmptyPhraseIsBlanks", '1', "", {"CAT 2", ""}},
                      EditCase{"SmallLettersOfAPhraseBecomeCapitals", '1', "small Words", {"CAT 2", "SMALL WORDS"}},
                      EditCase{"ACategoryKeepsItsSmallLetters", '2', "small cat", {"small cat", "PHRASE NUMBER 2"}}),
    caseName<EditCase>);

// ---- The viewer ----

// The page line of record n of `numbered`.
std::string pageLine(int n) {
  // The category is padded to keep the phrases in line; the phrase is not, as the rows compared
  // with it are trimmed. For 7, CAT 7 gets 15 blanks and one more before the phrase.
  return " " + std::to_string(n) + "  " + padRight("CAT " + std::to_string(n), 20) + " " +
         "PHRASE NUMBER " + std::to_string(n);
}

// firsts has one entry more than arrows, for the page shown before the first arrow.
struct ViewCase {
  const char* name;
  int count;
  std::string start;
  std::vector<std::uint8_t> arrows;  // scan codes pressed one after another
  std::vector<int> firsts;           // the first record shown at the start and after each arrow
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class EditorView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(EditorView, PagesTwentyRecords) {
  const ViewCase& c = GetParam();
  EditorSession s;
  s.store(numbered(c.count));
  std::vector<std::vector<std::string>> shots;
  const auto shoot = [&] { shots.push_back(s.screen()); };
  s.keys("2").keys("3").line(c.start).look(shoot);
  // A look after each arrow gives every step its own picture, even when the page does not move.
  for (std::uint8_t arrow : c.arrows) s.extended(arrow).look(shoot);
  s.run();

  ASSERT_EQ(shots.size(), c.firsts.size());
  for (std::size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE("screen " + std::to_string(i));
    const int first = c.firsts[i];
    // A page holds up to 20 records. With 25 in the file and 21 first, last is min(25, 40) = 25,
    // so rows 1 to 5 are filled.
    const int last = std::min(c.count, first + 19);
    for (int n = first; n <= last; ++n) EXPECT_EQ(shots[i][n - first], pageLine(n));
    if (last == c.count) {
      // What the page before left behind must be gone: for records 21 to 25 the check starts at
      // row 25 - 21 + 2 = 6.
      for (int r = last - first + 2; r <= 21; ++r) EXPECT_EQ(shots[i][r - 1], "") << "row " << r;
    }
    // In code page 437 the bytes 18 and 19 hex show as the up and down arrows.
    EXPECT_EQ(shots[i][21], "Press   Up Arrow [\x18] to move back a page.");
    EXPECT_EQ(shots[i][22], "Press Down Arrow [\x19] to move forward a page.");
    EXPECT_EQ(shots[i][23], "Press [Esc] to return to EDIT Menu.");
  }
}

// A step is 20 records. Down from 1 gives 21, and a second Down would give 41, past the 25 there
// are, so the page stays. Up from 20 would give 0 and is raised to 1. A start number outside the
// file counts as 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorView,
    ::testing::Values(
        ViewCase{"DownDownAgainUp", 25, "1", {scan::Down, scan::Down, scan::Up}, {1, 21, 21, 1}},
        ViewCase{"UpFromStart5RaisedTo1", 100, "5", {scan::Up}, {5, 1}},
        ViewCase{"UpFromStart20RaisedTo1", 100, "20", {scan::Up}, {20, 1}},
        ViewCase{"StartZeroIsOne", 100, "0", {}, {1}},
        ViewCase{"StartAboveCountIsOne", 100, "101", {}, {1}},
        ViewCase{"NegativeStartIsOne", 100, "-3", {}, {1}},
        ViewCase{"ShortFileShowsWhatThereIs", 7, "1", {scan::Down}, {1, 1}},
        // A step past the last page of a full file goes beyond 16-bit record numbers.
        ViewCase{"LastPageOfAFullFile", kMaxPuzzleRecords, "32767", {scan::Down, scan::Up},
                 {32767, 32767, 32747}}),
    caseName<ViewCase>);

TEST(Editor, ArrowTypedWithTheStartNumberIsNoPageStep) {
  EditorSession s;
  // 25 records, so that a page step taken by mistake would show: row 1 would then hold record 21.
  s.store(numbered(25));
  s.keys("2").keys("3");
  // The three keys go in at one poll, so the arrow is already waiting when the number is read.
  // extended() would make it a step of its own.
  s.look([&] {
    s.display_.pressKey("1");
    s.display_.pressKey(extendedKey(scan::Down));
    s.display_.pressKey("\r");
  });
  s.look([&] { EXPECT_EQ(s.row(1), pageLine(1)); });
  s.run();
  EXPECT_TRUE(s.scriptUsedUp());
}

TEST_P(EditorBothEditions, ViewerOfEmptyFileDrawsNoPageAndLeavesOnlyByEsc) {
  EditorSession s(GetParam());
  s.store({});
  std::vector<std::string> asked;
  s.keys("2").keys("3").look([&] { asked = s.screen(); }).line("1");
  s.look([&] {
    // Up and Down are armed while the viewer is open, even with nothing to page through, and are
    // disarmed again on leaving.
    EXPECT_TRUE(s.display_.armed(KeyEvent::Up));
    EXPECT_TRUE(s.display_.armed(KeyEvent::Down));
    // The three help lines of rows 22 to 24 are missing as well, as no page is drawn.
    for (int r = 13; r <= 25; ++r) EXPECT_EQ(s.row(r), "") << "row " << r;
  });
  // None of these may leave the viewer or draw anything; 5 and Enter do not count as a way out
  // here.
  s.extended(scan::Down).extended(scan::Up).keys("x5\r");
  s.look([&] {
    EXPECT_EQ(s.row(3), at(32, s.edition_.viewTitle)) << "still in the viewer";
    for (int r = 13; r <= 25; ++r) EXPECT_EQ(s.row(r), "") << "row " << r;
  });
  s.keys(esc()).look([&] {
    EXPECT_EQ(s.row(3), at(32, s.edition_.editMenuTitle));
    EXPECT_FALSE(s.display_.armed(KeyEvent::Up));
    EXPECT_FALSE(s.display_.armed(KeyEvent::Down));
  });
  s.run();
  EXPECT_TRUE(s.scriptUsedUp());
  EXPECT_EQ(asked[2], at(32, s.edition_.viewTitle));
  EXPECT_EQ(asked[4], at(32, "There Are  0  Puzzles."));
  EXPECT_EQ(asked[11], " Enter Puzzle # to start view: ?");
}

// ---- Deleting ----

struct DeleteCase {
  const char* name;
  std::string number;
  std::vector<std::string> answers;
  Puzzles after;  // of numbered(10)
};

// The expected file after a delete: the last record takes the free place and the file gets one
// shorter. Without record 3, place 3 holds CAT 10 and nine records remain. For the last record
// itself the copy changes nothing.
Puzzles numberedWithout(int removed) {
  Puzzles p = numbered(10);
  p[static_cast<std::size_t>(removed - 1)] = p.back();
  p.pop_back();
  return p;
}

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class EditorDelete : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(EditorDelete, SwapsInTheLastRecord) {
  const DeleteCase& c = GetParam();
  EditorSession s;
  s.store(numbered(10));
  // For a number outside the file no answers follow, since the editor goes back to the EDIT menu
  // without asking.
  s.keys("2").keys("4").line(c.number);
  for (const std::string& a : c.answers) s.line(a);
  s.look([&] { EXPECT_EQ(s.row(3), at(32, s.edition_.editMenuTitle)); });
  s.run();
  EXPECT_TRUE(s.scriptUsedUp());
  EXPECT_EQ(s.records(), c.after);
}

// Y, y and Yes delete, and no keeps the puzzle. An empty line or MAYBE brings the question again,
// so that case needs three lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorDelete,
    ::testing::Values(DeleteCase{"Middle", "3", {"Y"}, numberedWithout(3)},
                      DeleteCase{"Last", "10", {"y"}, numberedWithout(10)},
                      DeleteCase{"OtherAnswersAskAgain", "3", {"", "MAYBE", "Yes"}, numberedWithout(3)},
                      DeleteCase{"AnswerNo", "3", {"no"}, numbered(10)},
                      DeleteCase{"Zero", "0", {}, numbered(10)},
                      DeleteCase{"Negative", "-4", {}, numbered(10)},
                      DeleteCase{"AboveCount", "11", {}, numbered(10)}),
    caseName<DeleteCase>);

TEST_P(EditorBothEditions, DeleteScreenAsksThenPausesOneSecond) {
  EditorSession s(GetParam());
  s.store(numbered(5));
  std::vector<std::string> asked, deleting;
  // Stays -1 if the pause never comes, which the check for 5 below would then report.
  int records_while_paused = -1;
  // No script step can run during the pause, so the screen and the file are looked at from the
  // wait itself.
  s.backend_.on_wait = [&] {
    deleting = s.screen();
    records_while_paused = static_cast<int>(s.records().size());
  };
  s.keys("2").keys("4").look([&] {
    EXPECT_EQ(s.row(3), at(32, cp437("║    DELETE PUZZLE   ║")));
    EXPECT_EQ(s.row(10), " " + s.edition_.deletePrompt + "?");
  });
  s.line("4").look([&] { asked = s.screen(); }).line("Y");
  s.run();

  EXPECT_EQ(asked[5], "Puzzle # 4");
  EXPECT_EQ(asked[7], "PUZZLE: PHRASE NUMBER 4");
  EXPECT_EQ(asked[8], "CATEGORY: CAT 4");
  EXPECT_EQ(asked[9], "") << "the number prompt is erased";
  EXPECT_EQ(asked[19], "Verify Deletion of this Puzzle (Y or N)?");
  EXPECT_EQ(deleting[21], trimRight("DELETING PUZZLE # 4 " + s.edition_.deletingSuffix));
  EXPECT_EQ(s.backend_.waitedSeconds, 1.0);
  // The record is still there while the message shows; it is removed after the pause.
  EXPECT_EQ(records_while_paused, 5);
  EXPECT_EQ(s.records().size(), 4u);
}

TEST(Editor, EditScreenKey3DeletesThePuzzleShown) {
  EditorSession s;
  s.store(numbered(4));
  s.keys("2").keys("2").line("2").keys("3").look([&] {
    EXPECT_EQ(s.row(8), "PUZZLE: PHRASE NUMBER 2") << "the EDIT screen stays behind the question";
    EXPECT_EQ(s.row(20), "Verify Deletion of this Puzzle (Y or N)?");
  });
  s.line("Y").look([&] { EXPECT_EQ(s.row(5), at(32, "There Are  3  Puzzles.")); });
  s.run();
  EXPECT_TRUE(s.scriptUsedUp());
  // The order matters: the last puzzle, CAT 4, has moved into place 2 instead of the others
  // closing up.
  EXPECT_EQ(s.records(), (Puzzles{{"CAT 1", "PHRASE NUMBER 1"}, {"CAT 4", "PHRASE NUMBER 4"},
                                  {"CAT 3", "PHRASE NUMBER 3"}}));
}

// ---- Files the editor may not change ----

// A file of more than 32767 records: the main menu says so, and Add, Edit and Delete are
// refused before anything is typed, with the same words; nothing is ever cut off. (A file that
// may only be read is refused the same way: see the fault tests, which can take a user's rights.)
TEST(Editor, AnOverFullFileIsNeverChanged) {
  EditorSession s;
  std::string bytes;
  // Two records over the limit make 32769.
  for (int n = 1; n <= kMaxPuzzleRecords + 2; ++n)
    bytes += padRight("CAT " + std::to_string(n), 20) + padRight("PHRASE NUMBER " + std::to_string(n), 40);
  { std::ofstream(s.path(), std::ios::binary) << bytes; }
  const std::string message(editor_text::kOverFull);
  std::vector<std::string> menu;
  s.look([&] { menu = s.screen(); });
  const auto refused = [&](const char* what) {
    // what is taken by value because the check runs after refused has returned; s and message
    // outlive the script.
    return [&s, &message, what] {
      EXPECT_EQ(s.row(12), at(20, message)) << what;
      EXPECT_EQ(s.row(23), at(30, "Press any key to continue.")) << what;
    };
  };
  s.keys("1").look(refused("add")).keys(" ");
  // The first 2 opens the EDIT menu and the second chooses Edit, which is refused before a number
  // is asked. The key then leads back to the EDIT menu, where the next 4 means Delete.
  s.keys("22").look(refused("edit")).keys(" ");
  s.keys("4").look(refused("delete")).keys(" ");
  // Finding a puzzle still works; only its EDIT screen is refused.
  s.keys("1").line("PHRASE NUMBER 1").keys(" ").look(refused("edit after a search")).keys(" ");
  // The 5 goes back to the main menu, where 4 means Quit.
  s.keys("5").keys("4");
  EXPECT_EQ(s.run(), EditorExit::Quit);
  ASSERT_EQ(menu.size(), 25u);
  // The count shown stops at 32767, although the file holds two more.
  EXPECT_EQ(menu[4], at(32, "There Are  32767  Puzzles."));
  // Centred in 80 columns: a message of 40 characters would start in column 21.
  EXPECT_EQ(menu[18], at((80 - static_cast<int>(message.size())) / 2 + 1, message));
  EXPECT_TRUE(s.scriptUsedUp());
  EXPECT_EQ(s.fileBytes(), bytes);
}

// ---- Two editors on one file ----

// What another editor does to the file while this one waits at a prompt.
struct OtherEditorCase {
  const char* name;
  std::vector<std::string> before;  // this editor's keys up to the moment (one batch each)
  std::function<void(PuzzleFile&)> other;
  std::vector<std::string> after;   // this editor's keys from then on
  bool refused;                     // this editor says the file is edited elsewhere
  Puzzles stored;                   // the file at the end (it starts with numbered(3))
};

void PrintTo(const OtherEditorCase& c, std::ostream* os) { *os << c.name; }

class EditorWithAnother : public ::testing::TestWithParam<OtherEditorCase> {};

// Opens the file a second time and changes it through that second object while the editor waits at
// a prompt, then lets the editor finish. What it had read before may be out of date by then.
TEST_P(EditorWithAnother, NeitherOverwritesTheOther) {
  const OtherEditorCase& c = GetParam();
  EditorSession s;
  s.store(numbered(3));
  PuzzleFile other(s.path());
  ASSERT_TRUE(other.open(PuzzleFileMode::Editor));
  std::optional<FileLock> held;
  for (const std::string& keys : c.before) s.keys(keys);
  s.look([&] {
    // The lock lasts until the end of this step, so it is free again when the editor comes to
    // store or delete.
    const std::optional<FileLock> lock = other.lockForChange();
    ASSERT_TRUE(lock);
    c.other(other);
  });
  for (const std::string& keys : c.after) s.keys(keys);
  bool refused = false;
  // Looked at after the last keys, while the message would still be waiting for a key.
  s.look([&] { refused = s.row(12) == at(20, std::string(editor_text::kBusy)); });
  s.run();
  EXPECT_EQ(refused, c.refused);
  EXPECT_EQ(s.records(), c.stored);
}

// The control case: the other side takes the lock and lets it go without a change, and the delete
// must go through. It is changed content that leads to a refusal, not the lock having been held.
const auto kNoChange = [](PuzzleFile&) {};

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorWithAnother,
    ::testing::Values(
        // Both add: each record gets its own place.
        OtherEditorCase{"AddAfterAnotherAdd",
                        {"1", "MINE\r"},
                        [](PuzzleFile& f) { f.append(PuzzleRecord::make("THEIRS", "THEIR PHRASE")); },
                        {"MY PHRASE\r"},
                        false,
                        [] {
                          // THEIRS comes first because it was appended while this editor was still
                          // asking for its phrase; MINE then goes behind it instead of over it.
                          Puzzles p = numbered(3);
                          p.emplace_back("THEIRS", "THEIR PHRASE");
                          p.emplace_back("MINE", "MY PHRASE");
                          return p;
                        }()},
        // The duplicate check sees what the other editor added.
        OtherEditorCase{"AddTheSameAsAnother",
                        {"1", "MINE\r"},
                        [](PuzzleFile& f) { f.append(PuzzleRecord::make("THEIRS", "SAME PHRASE")); },
                        {"SAME PHRASE\r", " "},
                        false,
                        [] {
                          Puzzles p = numbered(3);
                          p.emplace_back("THEIRS", "SAME PHRASE");
                          return p;
                        }()},
        // The puzzle on the EDIT screen was moved away by another editor's delete.
        OtherEditorCase{"EditAfterAnotherDelete",
                        {"2", "2", "3\r"},
                        [](PuzzleFile& f) { f.remove(1); },
                        {"1", "NEW PHRASE\r", "4"},
                        true,
                        {{"CAT 3", "PHRASE NUMBER 3"}, {"CAT 2", "PHRASE NUMBER 2"}}},
        // The puzzle to delete was changed by another editor meanwhile.
        OtherEditorCase{"DeleteAfterAnotherEdit",
                        {"2", "4", "2\r"},
                        [](PuzzleFile& f) { f.write(2, PuzzleRecord::make("CAT 2", "CHANGED")); },
                        {"Y\r"},
                        true,
                        {{"CAT 1", "PHRASE NUMBER 1"}, {"CAT 2", "CHANGED"}, {"CAT 3", "PHRASE NUMBER 3"}}},
        OtherEditorCase{"NothingChangedMeanwhile",
                        {"2", "4", "2\r"},
                        kNoChange,
                        {"Y\r"},
                        false,
                        {{"CAT 1", "PHRASE NUMBER 1"}, {"CAT 3", "PHRASE NUMBER 3"}}}),
    caseName<OtherEditorCase>);

// While another editor holds the lock, every change is refused and nothing is written.
TEST(EditorWithAnother, AFileLockedElsewhereIsNotChanged) {
  // Each list goes right up to the key that would write, so the refusal comes at the change itself
  // and not at the prompts before it.
  const std::vector<std::string> changes[] = {
      {"1", "MINE\r", "MY PHRASE\r"},   // add
      {"2", "2", "1\r", "4"},           // edit and store
      {"2", "4", "1\r", "Y\r"},         // delete
  };
  for (const auto& keys : changes) {
    SCOPED_TRACE(keys.front() + keys[1]);
    EditorSession s;
    s.store(numbered(3));
    // flock locks belong to the open file description, so a lock taken through this descriptor
    // also shuts out the editor in the same process. Reading rights are enough for an exclusive
    // lock.
    const int fd = ::open(s.path().c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    for (const std::string& k : keys) s.keys(k);
    std::vector<std::string> shown;
    s.look([&] { shown = s.screen(); });
    s.run();
    ::close(fd);
    // If the look was never reached, shown is empty and the index below would be out of range.
    ASSERT_EQ(shown.size(), 25u);
    EXPECT_EQ(shown[11], at(20, std::string(editor_text::kBusy)));
    EXPECT_EQ(s.records(), numbered(3));
  }
}

// ---- File failures ----

TEST(Editor, FileFailureEndsTheEditor) {
  EditorSession s;
  // A device that refuses every write: the append fails.
  std::filesystem::create_symlink("/dev/full", s.path());
  // The file is opened through the link and both lines are taken; the failure comes when the
  // finished puzzle is written.
  s.keys("1").line("CAT").line("PHRASE");
  // run() catches GameStopped alone, so the failure reaches the test. An editor that carried on
  // would use up the script and return normally, failing this check.
  EXPECT_THROW(s.run(), FileFailure);
}

// ---- The whole program ----

TEST(EditorInGame, QuitEndsTheProgramWithLockByte128) {
  test::TempDir dir;
  test::writePuzzles(dir / "TURNWORD.DAT", numbered(2));
  Harness h(EditionId::Turnword, dir.path());
  // Each run goes on until the game waits for input, so the answers are given one question at a
  // time: N to the instructions, then Y to editing the puzzles.
  h.run();
  h.text("N");
  h.run();
  h.text("Y");
  ASSERT_EQ(h.run().kind, RunResult::Kind::Idle);
  // The harness gives rows in UTF-8, so the frame is compared as written, without cp437().
  EXPECT_EQ(trimRight(h.row(3)), at(25, "║ TURNWORD Editor Main Menu V.15.0S ║"));
  EXPECT_EQ(trimRight(h.row(5)), at(32, "There Are  2  Puzzles."));
  h.text("4");
  const RunResult end = h.run();
  ASSERT_EQ(end.kind, RunResult::Kind::Exited);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(h.display().keyLocks(), 128);
}

TEST(EditorInGame, PlayContinuesWithThePlayerCount) {
  test::TempDir dir;
  // No puzzle file is written beforehand; the editor reached through the game makes it and adds
  // the first puzzle.
  Harness h(EditionId::Spinword, dir.path());
  h.run();
  h.text("N");
  h.run();
  h.text("Y");
  h.run();
  h.text("1");
  h.run();
  h.text("CAT");
  h.key("Enter");
  h.run();
  h.text("PHRASE");
  h.key("Enter");
  h.run();
  EXPECT_EQ(trimRight(h.row(5)), at(32, "There Are  1  Puzzles."));
  h.text("3");
  // Play returns to the game, which has not ended but waits at its next question, the number of
  // players.
  ASSERT_EQ(h.run().kind, RunResult::Kind::Idle);
  EXPECT_NE(h.row(8).find("How many players are there (1-3) ?"), std::string::npos);
  // Read after Play, to show that the puzzle added is in the file in full, 20 and 40 bytes wide.
  EXPECT_EQ(test::readFile(dir / "SPINWORD.DAT"), padRight("CAT", 20) + padRight("PHRASE", 40));
}

}  // namespace
}  // namespace sw

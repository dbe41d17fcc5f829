// SPDX-License-Identifier: MIT
// The editor's entry, its main menu, the two ways out and the printing helpers its screens
// share.
#include "editor/puzzle_editor.h"

#include "console/cp437.h"
#include "console/display.h"
#include "edition/edition.h"
#include "files/puzzle_file.h"

namespace sw {

namespace {
// Drives the editor as a loop over screens: run hands the current Screen to dispatch, which calls
// the matching method and gives back the screen that follows, until Play or Quit ends the loop.
// The screens share one current record, set by makeCurrent and compared with the file by
// currentStillThere before it is stored or deleted. changeRefusal decides whether changes are
// allowed at all, and refuse shows the reason. The remaining helpers place text by row and column,
// both counted from 1.
constexpr int kTextCols = 80;

// The column, counted from 1, that centres text on a row: 54 characters give (80 - 54) / 2 + 1 =
// 14, leaving 13 columns free on each side.
int centred(std::string_view text) { return (kTextCols - static_cast<int>(text.size())) / 2 + 1; }
}  // namespace

// Bytes outside a to z, such as digits and accented letters, pass unchanged. The length never
// changes, so a width checked before the call still holds after it.
std::string phraseCapitals(std::string_view phrase) {
  std::string out(phrase);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

EditorExit runPuzzleEditor(Display& display, const Edition& edition, PuzzleFile& file) {
  return PuzzleEditor(display, edition, file).run();
}

PuzzleEditor::PuzzleEditor(Display& display, const Edition& edition, PuzzleFile& file)
    : display_(display), edition_(edition), file_(file) {}

EditorExit PuzzleEditor::run() {
  display_.clear();
  // In mode Editor a missing file is created empty; other failures throw FileFailure.
  if (!file_.isOpen()) file_.open(PuzzleFileMode::Editor);

  // Each screen names the next one, so the editor never nests screens on the stack.
  Screen screen = Screen::MainMenu;
  for (;;) {
    switch (screen) {
      case Screen::Play:
        file_.close();
        display_.clear();
        return EditorExit::Play;
      case Screen::Quit:
        display_.textMode();
        display_.clear();
        display_.setKeyLocks(lockbit::Insert);
        return EditorExit::Quit;
      default:
        screen = dispatch(screen);
        break;
    }
  }
}

// Play and Quit have no method: run handles them itself, and here they would come back unchanged.
PuzzleEditor::Screen PuzzleEditor::dispatch(Screen screen) {
  switch (screen) {
    case Screen::MainMenu: return mainMenu();
    case Screen::Add: return addPuzzle();
    case Screen::EditMenu: return editMenu();
    case Screen::Search: return search();
    case Screen::Locate: return locate();
    case Screen::Edit: return editPuzzle();
    case Screen::View: return view();
    case Screen::Delete: return deletePuzzle();
    case Screen::Confirm: return confirmAndDelete();
    case Screen::Play:
    case Screen::Quit: break;
  }
  return screen;
}

PuzzleEditor::Screen PuzzleEditor::mainMenu() {
  display_.clear();
  printFrameAt(edition_.mainMenuFrame, 25);
  display_.locate(5, 32);
  display_.print("There Are ", false);
  display_.printNumber(file_.count(), false);
  display_.print(" Puzzles.", true);
  printAt(9, 35, "1.  Add Puzzle", true);
  printAt(11, 35, "2.  Edit Puzzle", true);
  printAt(13, 35, edition_.playOption, true);
  printAt(15, 35, "4.  Quit", true);
  // A notice only: the menu still works, so puzzles can be viewed, while the screens that change
  // the file refuse on their own.
  if (const auto why = changeRefusal()) printAt(19, centred(*why), *why, true);
  printAt(24, 30, "[Select a MENU Option Number]", false);
  for (;;) {
    const std::string key = display_.waitKey();
    if (key == "1") return Screen::Add;
    if (key == "2") return Screen::EditMenu;
    if (key == "3") return Screen::Play;
    if (key == "4") return Screen::Quit;
  }
}

// Over-full is tested first, so it is the reason shown when both apply. The views point at
// constants and stay valid after the call.
std::optional<std::string_view> PuzzleEditor::changeRefusal() const {
  if (file_.overFull()) return editor_text::kOverFull;
  if (file_.readOnly()) return editor_text::kReadOnly;
  return std::nullopt;
}

// Returning `next` lets a caller show the message and leave in one statement. A 60-character
// message at column 20 ends at column 79; one of 61 is centred instead, from column 10.
PuzzleEditor::Screen PuzzleEditor::refuse(std::string_view message, Screen next) {
  display_.clear();
  display_.bell();
  // At column 20 as the editor's other messages, unless it would not fit there.
  printAt(12, message.size() <= 60 ? 20 : centred(message), message, true);
  printAt(23, 30, "Press any key to continue.", true);
  display_.waitKey();
  return next;
}

// The bytes are kept apart from category_ and phrase_, because the EDIT screen overwrites those
// two while the comparison needs the record as read.
void PuzzleEditor::makeCurrent(std::int16_t n, const PuzzleRecord& record) {
  category_ = record.category;
  phrase_ = record.phrase;
  record_ = n;
  record_bytes_ = record.bytes();
}

// The range test comes first, so read is not called for record_ 0, meaning no current record, or
// for a number past a file that has shrunk.
bool PuzzleEditor::currentStillThere() {
  return record_ >= 1 && record_ <= file_.count() && file_.read(record_).bytes() == record_bytes_;
}

// Clears the screen, so it must come before a screen's other text. The borders are converted once,
// on the first call.
void PuzzleEditor::printFrame(const std::string& middle) {
  static const std::string top = cp437("╔════════════════════╗");
  static const std::string bottom = cp437("╚════════════════════╝");
  display_.clear();
  printFrameAt({top, middle, bottom}, 32);
}

// Does not clear the screen. Lines start at row 2, so a three-line frame ends at row 4, just above
// the row 5 text.
void PuzzleEditor::printFrameAt(const std::vector<std::string>& lines, int col) {
  int row = 2;
  for (const std::string& line : lines) printAt(row++, col, line, true);
}

void PuzzleEditor::printAt(int row, int col, std::string_view text, bool line_end) {
  display_.locate(row, col);
  display_.print(text, line_end);
}

// Writes 79 spaces, leaving column 80 untouched.
void PuzzleEditor::blankRow(int row) { printAt(row, 1, std::string(kTextCols - 1, ' '), false); }

// Prints the fields in memory, not the file, so makeCurrent must have run first.
void PuzzleEditor::printCurrentRecord() {
  display_.locate(6, 1);
  display_.print("Puzzle #", false);
  display_.printNumber(record_, true);
  printAt(8, 1, "PUZZLE: ", false);
  display_.print(phrase_, true);
  printAt(9, 1, "CATEGORY: ", false);
  display_.print(category_, true);
}

}  // namespace sw

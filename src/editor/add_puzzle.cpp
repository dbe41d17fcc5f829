// SPDX-License-Identifier: MIT
// Adding a puzzle: the length checks of both entries, the duplicate check, the append.
#include "console/display.h"
#include "edition/edition.h"
#include "editor/phrase_search.h"
#include "editor/puzzle_editor.h"
#include "files/fixed_field.h"
#include "files/puzzle_file.h"

namespace sw {

// Takes a category and a phrase from the keyboard and appends them to the puzzle file as one
// record, unless the phrase is already there. Refusal and capacity are tested before typing, each
// length right after its entry, and then refusal, capacity and duplication under the file lock.
// The padded entries go into category_ and phrase_, which the other screens share, while record_
// stays as it was. Whatever the outcome, the next screen is the main menu.
PuzzleEditor::Screen PuzzleEditor::addPuzzle() {
  // A file that cannot take another record is refused before anything is typed.
  if (const auto why = changeRefusal()) return refuse(*why, Screen::MainMenu);
  if (file_.count() >= kMaxPuzzleRecords) return fileFull();

  display_.clear();
  printFrameAt(edition_.addFrame, 30);
  display_.locate(5, 32);
  display_.print("* ADD  PUZZLE #", false);
  // Only a forecast: the count is read before the typing, and another program may append a record
  // meanwhile.
  display_.printNumber(file_.count() + 1, false);
  display_.print(" *", true);

  display_.locate(12, 2);
  const std::string category = display_.promptText("What is the puzzle CATEGORY");
  if (category.empty()) return Screen::MainMenu;
  if (category.size() > kCategoryWidth) {
    display_.print("", true);
    display_.print("Sorry, this category has", false);
    display_.printNumber(static_cast<double>(category.size()), false);
    display_.print(" characters.", true);
    display_.print("Maximum category length is 20 characters.", true);
    printAt(23, 30, "Press any key to continue.", true);
    display_.waitKey();
    return Screen::MainMenu;
  }
  // The length is checked on the text as typed, so exactly 20 characters pass and 21 do not;
  // padding first would hide short entries.
  category_ = padRight(category, kCategoryWidth);

  printAt(14, 2, "Type in the puzzle:", true);
  display_.print("", true);
  const std::string phrase = display_.promptText("");
  if (phrase.empty()) return Screen::MainMenu;
  if (phrase.size() > kPhraseWidth) {
    display_.print("", true);
    display_.print("Sorry, this puzzle has", false);
    display_.printNumber(static_cast<double>(phrase.size()), false);
    display_.print(" characters.", true);
    display_.print("Maximum puzzle length is 40 characters.", true);
    printAt(23, 30, "Press any key to continue.", true);
    display_.waitKey();
    return Screen::MainMenu;
  }
  // Capitals and padding must come before the search, since findPhrase compares all 40 bytes:
  // "cat" becomes "CAT" and 37 spaces.
  phrase_ = padRight(phraseCapitals(phrase), kPhraseWidth);

  printAt(18, 2, "Checking for duplication...", true);
  // The check and the append under one lock, with the count as the file has it now.
  const std::optional<FileLock> lock = file_.lockForChange();
  if (!lock) return refuse(editor_text::kBusy, Screen::MainMenu);
  // Asked again because the file may have changed while the user was typing.
  if (const auto why = changeRefusal()) return refuse(*why, Screen::MainMenu);
  if (file_.count() >= kMaxPuzzleRecords) return fileFull();
  // Only the phrase is compared, so the same phrase under another category counts as a duplicate.
  // Records are numbered from 1, which leaves 0 to mean no match.
  const std::int16_t duplicate = findPhrase(file_, phrase_);
  if (duplicate != 0) {
    display_.clear();
    display_.bell();
    display_.locate(12, 20);
    display_.print("THIS PUZZLE ALREADY EXISTS AS PUZZLE #", false);
    display_.printNumber(duplicate, true);
    printAt(23, 30, "Press any key to continue.", true);
    display_.waitKey();
    return Screen::MainMenu;
  }
  file_.append(PuzzleRecord::make(category_, phrase_));
  return Screen::MainMenu;
}

// Serves both capacity checks, so when the second one fails the typed entry is not stored. The key
// wait keeps the message readable, as mainMenu clears the screen at once.
PuzzleEditor::Screen PuzzleEditor::fileFull() {
  display_.clear();
  display_.bell();
  printAt(12, 20, "THE PUZZLE FILE IS FULL: NO PUZZLE CAN BE ADDED", true);
  printAt(23, 30, "Press any key to continue.", true);
  display_.waitKey();
  return Screen::MainMenu;
}

}  // namespace sw

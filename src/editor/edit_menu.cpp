// SPDX-License-Identifier: MIT
// The EDIT menu and the two ways to open a puzzle: by its phrase and by its number.
#include "console/display.h"
#include "edition/edition.h"
#include "editor/edit_frames.h"
#include "editor/phrase_search.h"
#include "editor/puzzle_editor.h"
#include "files/fixed_field.h"
#include "files/puzzle_file.h"

namespace sw {

// Shows the EDIT menu and opens a puzzle for editing, found either by its whole phrase or by its
// number. Both ways call makeCurrent before they return Screen::Edit, because the EDIT screen
// works on the current record it sets. Nothing here writes to the file, and each method ends by
// naming the next screen for the loop in run.
PuzzleEditor::Screen PuzzleEditor::editMenu() {
  printFrame(edition_.editMenuTitle);
  display_.locate(5, 32);
  display_.print("There Are ", false);
  display_.printNumber(file_.count(), false);
  display_.print(" Puzzles.", true);
  printAt(9, 32, "1.  Find The # Of A Puzzle To Edit", true);
  printAt(11, 32, "2.  Edit Puzzle & Category", true);
  printAt(13, 32, "3.  View Puzzles", true);
  printAt(15, 32, edition_.deleteOption, true);
  printAt(17, 32, "5.  Return to Main Editor Menu", true);
  printAt(24, 30, "[Select a MENU Option Number]", false);
  // Other keys are ignored without redrawing the menu.
  for (;;) {
    const std::string key = display_.waitKey();
    if (key == "1") return Screen::Search;
    if (key == "2") return Screen::Locate;
    if (key == "3") return Screen::View;
    if (key == "4") return Screen::Delete;
    if (key == "5" || key == std::string(1, keychar::Esc)) return Screen::MainMenu;
  }
}

PuzzleEditor::Screen PuzzleEditor::search() {
  printFrame(edit_frames::search());
  display_.locate(10, 2);
  // Padded because findPhrase compares the full 40 bytes: "CAT" is sought as "CAT" and 37 spaces.
  // Letter case is kept as typed and must match the stored phrase.
  const std::string wanted = padRight(display_.promptText("Input The Puzzle To Find: "), kPhraseWidth);

  PuzzleRecord last{};
  // Passing last saves a second read: on a match it already holds the record found.
  const std::int16_t found = findPhrase(file_, wanted, &last);
  // The search leaves the last record it read as the current one.
  if (file_.count() > 0) {
    category_ = last.category;
    phrase_ = last.phrase;
  }
  if (found == 0) {
    printAt(12, 20, "THIS PUZZLE IS NOT IN THE DATA FILE", true);
    printAt(20, 30, "Press any key to continue.", false);
    display_.waitKey();
    // A failed search goes back to the main menu, not to the EDIT menu.
    return Screen::MainMenu;
  }
  // Also keeps the record's bytes, which currentStillThere compares before a later store or
  // delete.
  makeCurrent(found, last);
  display_.bell();
  display_.locate(12, 2);
  display_.print("This is puzzle #", false);
  display_.printNumber(found, true);
  display_.print("It is in CATEGORY: ", false);
  display_.print(category_, true);
  printAt(24, 30, "Press any key to EDIT.", false);
  display_.waitKey();
  return Screen::Edit;
}

PuzzleEditor::Screen PuzzleEditor::locate() {
  // Refused before the prompt, so no number is asked for when the file cannot be changed.
  if (const auto why = changeRefusal()) return refuse(*why, Screen::EditMenu);
  printFrame(edit_frames::locate());
  display_.locate(12, 1);
  const std::int16_t n = display_.promptNumber("What Puzzle # Do You Want To Edit ");
  // With 12 puzzles, 1 and 12 are accepted, while 0, negative numbers and 13 ring the bell and
  // return to the menu.
  if (n < 1 || n > file_.count()) {
    display_.bell();
    return Screen::EditMenu;
  }
  makeCurrent(n, file_.read(n));
  return Screen::Edit;
}

}  // namespace sw

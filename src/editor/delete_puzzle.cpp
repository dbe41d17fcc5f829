// SPDX-License-Identifier: MIT
// Deleting a puzzle: by its number from the EDIT menu, or the one on the EDIT screen, always
// after a Y/N question.
#include "console/display.h"
#include "edition/edition.h"
#include "editor/edit_frames.h"
#include "editor/puzzle_editor.h"
#include "files/puzzle_file.h"

namespace sw {

PuzzleEditor::Screen PuzzleEditor::deletePuzzle() {
  if (const auto why = changeRefusal()) return refuse(*why, Screen::EditMenu);
  printFrame(edit_frames::remove());
  display_.locate(10, 2);
  const std::int16_t n = display_.promptNumber(edition_.deletePrompt);
  if (n < 1 || n > file_.count()) return Screen::EditMenu;

  makeCurrent(n, file_.read(n));
  printCurrentRecord();
  // Erases the number prompt.
  printAt(10, 1, std::string(80, ' '), false);
  return Screen::Confirm;
}

PuzzleEditor::Screen PuzzleEditor::confirmAndDelete() {
  for (;;) {
    display_.locate(20, 1);
    const std::string answer = display_.promptText("Verify Deletion of this Puzzle (Y or N)");
    const char first = answer.empty() ? '\0' : answer.front();
    if (first == 'N' || first == 'n') return Screen::EditMenu;
    if (first == 'Y' || first == 'y') break;
  }
  display_.locate(22, 1);
  display_.print("DELETING PUZZLE #", false);
  display_.printNumber(record_, false);
  display_.print(edition_.deletingSuffix, true);
  display_.pause(1);
  const std::optional<FileLock> lock = file_.lockForChange();
  if (!lock || !currentStillThere()) return refuse(editor_text::kBusy, Screen::EditMenu);
  if (const auto why = changeRefusal()) return refuse(*why, Screen::EditMenu);
  file_.remove(record_);
  return Screen::EditMenu;
}

}  // namespace sw

// SPDX-License-Identifier: MIT
// The EDIT screen: change the phrase or the category of the current puzzle, delete it, or
// store it and go back to the EDIT menu.
#include "console/display.h"
#include "editor/edit_frames.h"
#include "editor/puzzle_editor.h"
#include "files/puzzle_file.h"

namespace sw {

PuzzleEditor::Screen PuzzleEditor::editPuzzle() {
  if (const auto why = changeRefusal()) return refuse(*why, Screen::EditMenu);
  printFrame(edit_frames::edit());
  printCurrentRecord();
  printAt(12, 1, "Select:     1.  Edit PUZZLE", true);
  printAt(14, 13, "2.  Edit CATEGORY", true);
  printAt(16, 13, "3.  Delete this puzzle", true);
  printAt(18, 13, "4.  Return to EDIT Menu", true);

  // The entries are kept as typed; only key 4 writes, by the store rule.
  const auto enter = [this](std::string_view label, int shown_row, std::string_view shown_label,
                            std::string& field) {
    printAt(20, 1, label, true);
    display_.locate(22, 1);
    field = display_.promptText("");
    if (&field == &phrase_) field = phraseCapitals(field);
    blankRow(20);
    blankRow(22);
    blankRow(shown_row);
    printAt(shown_row, 1, shown_label, false);
    display_.print(field, true);
  };
  for (;;) {
    const std::string key = display_.waitKey();
    if (key == "1") {
      enter("Input PUZZLE:", 8, "PUZZLE: ", phrase_);
    } else if (key == "2") {
      enter("Input CATEGORY:", 9, "CATEGORY: ", category_);
    } else if (key == "3") {
      return Screen::Confirm;
    } else if (key == "4") {
      const std::optional<FileLock> lock = file_.lockForChange();
      if (!lock || !currentStillThere()) return refuse(editor_text::kBusy, Screen::EditMenu);
      if (const auto why = changeRefusal()) return refuse(*why, Screen::EditMenu);
      file_.write(record_, PuzzleRecord::make(category_, phrase_));
      return Screen::EditMenu;
    }
  }
}

}  // namespace sw

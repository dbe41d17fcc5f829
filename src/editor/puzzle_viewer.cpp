// SPDX-License-Identifier: MIT
// The viewer: the puzzle file twenty records a page, paged with the Up and Down arrows.
#include <algorithm>

#include "console/display.h"
#include "edition/edition.h"
#include "editor/puzzle_editor.h"
#include "files/puzzle_file.h"

namespace sw {

namespace {

constexpr int kPageRecords = 20;
constexpr int kLastPageRow = 21;

// The arrows are key events only while the viewer runs; leaving it in any way (Esc, or a
// file failure on the way out) switches them off and drops the actions that refer to it.
class ArrowKeys {
 public:
  ArrowKeys(Display& display, int& page_step) : display_(display) {
    display_.onKey(KeyEvent::Up, [&page_step] { page_step = -kPageRecords; });
    display_.onKey(KeyEvent::Down, [&page_step] { page_step = kPageRecords; });
    display_.armKey(KeyEvent::Up);
    display_.armKey(KeyEvent::Down);
  }
  ~ArrowKeys() {
    display_.disarmKey(KeyEvent::Up);
    display_.disarmKey(KeyEvent::Down);
    display_.onKey(KeyEvent::Up, [] {});
    display_.onKey(KeyEvent::Down, [] {});
  }
  ArrowKeys(const ArrowKeys&) = delete;
  ArrowKeys& operator=(const ArrowKeys&) = delete;

 private:
  Display& display_;
};

}  // namespace

PuzzleEditor::Screen PuzzleEditor::view() {
  page_step_ = 0;
  const ArrowKeys arrows(display_, page_step_);
  printFrame(edition_.viewTitle);
  display_.locate(5, 32);
  display_.print("There Are ", false);
  display_.printNumber(file_.count(), false);
  display_.print(" Puzzles.", true);
  display_.locate(12, 2);
  const int count = file_.count();
  // The start is kept wider than 16 bits: a step past the last page of a full file would
  // not fit.
  int start = display_.promptNumber("Enter Puzzle # to start view: ");
  if (start == 0 || start > count) start = 1;
  // An arrow pressed while the number was typed is not a page step.
  page_step_ = 0;

  for (;;) {
    start = std::max(start, 1);
    if (start > count) {
      // Undoes a step past the last page; the page on the screen stays.
      start -= kPageRecords;
    } else {
      showPage(start);
    }
    while (page_step_ == 0) {
      const std::string key = display_.readKey();
      if (key == std::string(1, keychar::Esc)) return Screen::EditMenu;
    }
    start += page_step_;
    page_step_ = 0;
  }
}

void PuzzleEditor::showPage(int start) {
  const int count = file_.count();
  const int end = std::min(count, start + kPageRecords - 1);
  display_.locate(1, 1);
  for (int n = start; n <= end; ++n) {
    const PuzzleRecord record = file_.read(n);
    display_.printNumber(n, false);
    display_.print(" ", false);
    display_.print(record.category, false);
    display_.print(" ", false);
    display_.print(record.phrase, true);
  }
  if (end == count) {
    for (int row = end - start + 2; row <= kLastPageRow; ++row) blankRow(row);
  }
  display_.locate(22, 1);
  display_.print("Press   Up Arrow [", false);
  display_.print(std::string(1, '\x18'), false);
  display_.print("] to move back a page.", true);
  display_.print("Press Down Arrow [", false);
  display_.print(std::string(1, '\x19'), false);
  display_.print("] to move forward a page.", true);
  display_.print("Press [Esc] to return to EDIT Menu.", false);
}

}  // namespace sw

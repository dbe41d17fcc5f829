#pragma once
// SPDX-License-Identifier: MIT
// The puzzle editor on the text screen: the main menu, adding, finding, editing, viewing and
// deleting puzzles.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor.h"

namespace sw {

// What the editor says when it may not change the puzzle file: on its main menu, and in
// place of the screen that would change it.
namespace editor_text {
inline constexpr std::string_view kReadOnly = "THE PUZZLE FILE IS READ-ONLY: NO PUZZLE CAN BE CHANGED";
inline constexpr std::string_view kOverFull = "THE PUZZLE FILE HOLDS MORE PUZZLES THAN THE EDITOR CAN EDIT";
inline constexpr std::string_view kBusy = "THE PUZZLE FILE IS BEING EDITED ELSEWHERE";
}  // namespace editor_text

// A phrase as the editor stores it: small letters a to z become capitals, as the game
// reveals and solves only capitals.
std::string phraseCapitals(std::string_view phrase);

struct PuzzleRecord;

class PuzzleEditor {
 public:
  PuzzleEditor(Display& display, const Edition& edition, PuzzleFile& file);
  // Runs from entry (screen cleared, file opened in mode Editor) until "Play" (file closed,
  // screen cleared) or "Quit" (text screen, lock-key byte 128).
  EditorExit run();

 private:
  enum class Screen { MainMenu, Add, EditMenu, Search, Locate, Edit, View, Delete, Confirm, Play, Quit };
  Screen dispatch(Screen screen);
  Screen mainMenu();
  Screen addPuzzle();
  Screen fileFull();
  // Clears the screen, shows `message` with the bell and waits for a key; then `next`.
  Screen refuse(std::string_view message, Screen next);
  // Why the file may not be changed at all (read-only, over-full), or nothing.
  std::optional<std::string_view> changeRefusal() const;
  // Makes record n the current one, as read now.
  void makeCurrent(std::int16_t n, const PuzzleRecord& record);
  // True when the current record still stands in the file as it was read (another editor
  // may have moved or changed it); to be asked under the file's lock.
  bool currentStillThere();
  Screen editMenu();
  Screen search();
  Screen locate();
  Screen editPuzzle();
  Screen view();
  Screen deletePuzzle();
  Screen confirmAndDelete();
  // One viewer page from `start` (already within 1 to the count).
  void showPage(int start);
  void printFrame(const std::string& middle);
  void printFrameAt(const std::vector<std::string>& lines, int col);
  void printAt(int row, int col, std::string_view text, bool line_end);
  void blankRow(int row);
  // Shows "Puzzle #", the phrase and the category of the current record at rows 6, 8 and 9.
  void printCurrentRecord();

  Display& display_;
  const Edition& edition_;
  PuzzleFile& file_;
  std::string category_;
  std::string phrase_;
  std::int16_t record_ = 0;
  // The current record's 60 bytes as they were read.
  std::string record_bytes_;
  // The page step (-20 or +20) chosen by an arrow key while the viewer waits; 0 for none.
  int page_step_ = 0;
};

}  // namespace sw

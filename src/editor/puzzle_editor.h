#pragma once
// The puzzle editor on the text screen: the main menu, adding, finding, editing, viewing and
// deleting puzzles.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor.h"

namespace sw {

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
  // The page step (-20 or +20) chosen by an arrow key while the viewer waits; 0 for none.
  int page_step_ = 0;
};

}  // namespace sw

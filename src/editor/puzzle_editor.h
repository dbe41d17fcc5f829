#pragma once
// The puzzle editor on the text screen: the main menu, adding, finding, editing, viewing and
// deleting puzzles.

#include <cstdint>
#include <string>

namespace sw {

class Display;
class PuzzleFile;
struct Edition;

enum class EditorExit { Play, Quit };

class PuzzleEditor {
 public:
  PuzzleEditor(Display& display, const Edition& edition, PuzzleFile& file);
  // Runs from entry (screen cleared, file opened in mode Editor) until "Play" (file closed,
  // screen cleared) or "Quit" (text screen, lock-key byte 128).
  EditorExit run();

 private:
  enum class Screen { MainMenu, Add, EditMenu, Search, Locate, Edit, View, Delete, Confirm, Play, Quit };
  Screen mainMenu();
  Screen addPuzzle();
  Screen editMenu();
  Screen search();
  Screen locate();
  Screen editPuzzle();
  Screen view();
  Screen deletePuzzle();
  Screen confirmAndDelete();
  void printFrame(const std::string& middle);

  Display& display_;
  const Edition& edition_;
  PuzzleFile& file_;
  std::string category_;
  std::string phrase_;
  std::int16_t record_ = 0;
};

}  // namespace sw

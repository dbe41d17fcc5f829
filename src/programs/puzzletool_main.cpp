// puzzletool: the text form of the puzzles to a puzzle file and back (see --help).
#include <iostream>
#include <string>
#include <vector>

#include "files/puzzle_text.h"
#include "programs/common/file_size_signal.h"

int main(int argc, char** argv) {
  sw::ignoreFileSizeSignal();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return static_cast<int>(sw::runPuzzleTool(args, std::cout, std::cerr));
}

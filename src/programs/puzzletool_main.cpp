// SPDX-License-Identifier: MIT
// puzzletool: the text form of the puzzles to a puzzle file and back (see --help).
#include <iostream>
#include <string>
#include <vector>

#include "files/puzzle_text.h"
#include "programs/launch/command_line.h"
#include "programs/common/file_size_signal.h"

int main(int argc, char** argv) {
  sw::ignoreFileSizeSignal();
  if (argc == 2 && std::string(argv[1]) == "--version") return sw::answerCommandLine(argc, argv, {"puzzletool", "", "", true});
  const std::vector<std::string> args(argv + 1, argv + argc);
  return static_cast<int>(sw::runPuzzleTool(args, std::cout, std::cerr));
}

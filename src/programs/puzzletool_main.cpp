// SPDX-License-Identifier: MIT
// puzzletool: the text form of the puzzles to a puzzle file and back (see --help).
#include <iostream>
#include <string>
#include <vector>

#include "files/puzzle_text.h"
#include "programs/common/file_size_signal.h"
#include "programs/launch/command_line.h"

int main(int argc, char** argv) {
  sw::ignoreFileSizeSignal();
  // No options but --help and --version; the rest are the command and its files.
  const sw::ReadCommandLine line = sw::readCommandLine(sw::argumentsOf(argc, argv), {});
  const std::string help(sw::puzzleToolHelp());
  if (const int status = sw::answerCommandLine(line, {"puzzletool", "", help}); status >= 0) return status;
  return static_cast<int>(sw::runPuzzleTool(line.operands, std::cout, std::cerr));
}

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
  // The commands' options, --help and --version; the rest are the command and its files.
  std::vector<sw::OptionSpec> options;
  for (const sw::ToolOptionName& o : sw::puzzleToolOptions()) {
    options.push_back({o.name, o.takesValue ? sw::OptionValue::Required : sw::OptionValue::None});
  }
  const sw::ReadCommandLine line = sw::readCommandLine(sw::argumentsOf(argc, argv), options);
  const std::string help(sw::puzzleToolHelp());
  if (const int status = sw::answerCommandLine(line, {"puzzletool", "", help}); status >= 0) return status;
  std::vector<sw::ToolOption> given;
  for (const sw::GivenOption& o : line.options) given.push_back({o.name, o.value});
  return static_cast<int>(sw::runPuzzleTool(line.operands, given, std::cout, std::cerr));
}

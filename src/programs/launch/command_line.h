#pragma once
// SPDX-License-Identifier: MIT
// What every program answers before anything else happens: --help and --version. The games
// go through startGame (start_game.h), which also finds the folder to play in.

#include <string_view>

namespace sw {

// The project's version ("1.0.0").
std::string_view projectVersion();

struct CommandLine {
  std::string_view program;      // "driver"
  std::string_view gameVersion;  // the game's own version text, or empty
  std::string_view help;         // the text of --help
  bool takesArguments;           // false: any other argument is a one-line usage error
};

// Answers --help or --version (alone on the command line) on standard output. Returns the
// status to end with at once, or -1 when the program goes on with its own arguments.
int answerCommandLine(int argc, char** argv, const CommandLine& line);

}  // namespace sw

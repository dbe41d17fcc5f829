#pragma once
// SPDX-License-Identifier: MIT
// What every program answers before anything else happens: --help and --version. The games
// also find the folder to play in (see data_folder.h) through startGame.

#include <string_view>

#include "game/edition.h"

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

// A game program: no arguments but --help and --version (anything else: a one-line usage
// error, status 2), then the folder to play in (status 1 when it is unsafe or cannot be
// made). Returns -1 when the game starts, in the folder to play in.
int startGame(int argc, char** argv, std::string_view program, const Edition& edition);

}  // namespace sw

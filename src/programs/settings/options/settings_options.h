#pragma once
// SPDX-License-Identifier: MIT
// The player's settings on the command line: the settings options as the one command-line
// reader (programs/launch/command_line.h) takes them, over the settings file.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "programs/launch/command_line.h"
#include "programs/settings/settings.h"

namespace sw {

// The settings options of every game program's command line (--speak, --speak=on|off,
// --letter-seconds N, --volume N, --computer-players N, --computer-level L,
// --remember-puzzles, --reduce-flashing; the switches also as NAME=on|off), for
// readCommandLine.
std::span<const OptionSpec> settingsOptions();

// Puts the settings options of a read command line in force, in order; the other options are
// left alone. Each problem is one line in *problems ("--volume must be 0 to 100, ...").
void applySettingsOptions(const ReadCommandLine& line, Settings& settings, std::vector<std::string>& problems);

// The whole of a program's settings: the file (if there is one), then the command line.
// Problems go to standard error, one line each, after "<program>: ". The file is the one of
// `file_program` when given (the terminal programs read the window program's file).
Settings loadSettings(std::string_view program, const ReadCommandLine& line, std::string_view file_program = {});

}  // namespace sw

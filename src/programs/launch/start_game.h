#pragma once
// SPDX-License-Identifier: MIT
// What a game program does before the game starts: its command line (--help, --version, the
// usage errors) and the folder to play in.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "edition/edition.h"
#include "programs/launch/command_line.h"

namespace sw {

// The option every game program takes beside the settings options: --write-settings[=FILE]
// (the settings in force written as a settings file to start from; "-" for standard output).
inline constexpr OptionSpec kWriteSettingsOption{"write-settings", OptionValue::Inline};

// The help's lines for the settings options after --volume (the same in every game program),
// and for --write-settings.
std::string moreSettingsHelp();

// A game program's command line: the settings options and --write-settings, no operands
// (any is a usage error).
ReadCommandLine readGameCommandLine(const std::vector<std::string>& args, std::span<const OptionSpec> settings_options);

// The window game's --help.
std::string gameHelp(std::string_view program, const Edition& edition);

// Answers --help, --version and the usage errors of a window game (status 0, 1 or 2), or -1.
int answerGameCommandLine(const ReadCommandLine& line, std::string_view program, const Edition& edition);

// Then the folder to play in: -1 when the game starts there, 1 when it is unsafe or cannot
// be made.
int enterGameFolder(std::string_view program, const Edition& edition);

}  // namespace sw

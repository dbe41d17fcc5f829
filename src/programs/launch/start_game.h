#pragma once
// SPDX-License-Identifier: MIT
// What a game program does before the game starts: --help and --version, the usage error,
// and the folder to play in.

#include <string>
#include <string_view>

#include "edition/edition.h"

namespace sw {

// A game program, given its command line without the settings options (whose usage its
// --help tells): no arguments but --help and --version (anything else: a one-line usage
// error, status 2), then the folder to play in (status 1 when it is unsafe or cannot be
// made). Returns -1 when the game starts, in the folder to play in.
// The help's lines for the settings options after --volume (the same in every game program).
std::string moreSettingsHelp();

int startGame(int argc, char** argv, std::string_view program, const Edition& edition);

}  // namespace sw

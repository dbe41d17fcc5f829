#pragma once
// SPDX-License-Identifier: MIT
// The folder an installed game plays in. The game reads and writes its files in its working
// directory; started anywhere else than in a folder holding its puzzle file, an installed game
// changes to the player's data folder, $XDG_DATA_HOME/<program> (~/.local/share/<program>),
// made with mode 0700 and given the installed puzzle file once, never overwritten.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "edition/edition.h"

namespace sw {

// "spinword" or "turnword": the data folder's name and the installed data's folder.
std::string dataFolderName(const Edition& edition);

// The installed puzzle file beside this program (…/share/games/<name>/<FILE>), if there is one.
std::optional<std::filesystem::path> installedPuzzleFile(const Edition& edition);

// The player's data folder from the environment: $XDG_DATA_HOME when it is an absolute path,
// else $HOME/.local/share, else the account's home folder; nullopt when none is known.
std::optional<std::filesystem::path> dataFolder(const Edition& edition);

// Changes to the data folder when the working directory holds no puzzle file and the game is
// installed; otherwise stays. Returns false after a one-line message on `err` (naming
// `program`) when the folder is unsafe (another user's, or writable by group or others) or
// cannot be made or seeded.
bool enterDataFolder(std::string_view program, const Edition& edition, std::FILE* err);

}  // namespace sw

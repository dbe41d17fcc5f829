#pragma once
// SPDX-License-Identifier: MIT
// Where the player's pictures go: the desktop's pictures folder (XDG_PICTURES_DIR in
// $XDG_CONFIG_HOME/user-dirs.dirs, ~/.config/user-dirs.dirs by default), else ~/Pictures,
// each only when it is an existing folder; else the fallback (the folder the game plays in).

#include <filesystem>
#include <optional>
#include <string_view>

namespace sw {

// XDG_PICTURES_DIR of a user-dirs.dirs text: `XDG_PICTURES_DIR="$HOME/Pictures"` or an
// absolute `"/path"`, with backslash escapes; nothing when it is missing, in another form,
// or the home folder itself (which the desktop uses for "no such folder").
std::optional<std::filesystem::path> picturesDirOf(std::string_view user_dirs, const std::filesystem::path& home);

// The folder, from HOME and XDG_CONFIG_HOME (either may be null; a relative one is not
// used).
std::filesystem::path picturesFolder(const char* home, const char* xdg_config_home,
                                     const std::filesystem::path& fallback);

}  // namespace sw

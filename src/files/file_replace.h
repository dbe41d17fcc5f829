#pragma once
// SPDX-License-Identifier: MIT
// Creating and replacing files safely: a file the programs create is never created through a
// link, and a file they rewrite whole is replaced at once, so after a kill at any moment it
// holds either its old bytes or its new ones.

#include <sys/types.h>

#include <filesystem>
#include <string_view>

namespace sw {

// Creates `path` with O_CREAT | O_EXCL | O_NOFOLLOW and the given access flags; -1 with
// errno set when that fails (EEXIST when anything, a link included, already stands there).
int createNoFollow(const std::filesystem::path& path, int access_flags, mode_t mode = 0666);

// True when `path` is a symbolic link whose target does not exist.
bool isDanglingLink(const std::filesystem::path& path);

// Writes `bytes` to a new temporary file beside `target` (created as above), gives it `mode`,
// writes it to disk and renames it over `target`. `target` must name the file itself, not a
// link to it. Throws FileFailure naming `shown_name`; the temporary file never stays behind
// after a failure that the program survives.
void replaceFile(const std::filesystem::path& target, std::string_view bytes, mode_t mode,
                 const std::string& shown_name);

// The permissions a newly created file gets: 0666 less the umask.
mode_t newFileMode();

}  // namespace sw

#pragma once
// SPDX-License-Identifier: MIT
// Creating and replacing files safely: a file the programs create is never created through a
// link, and a file they rewrite whole is replaced at once, so after a kill at any moment it
// holds either its old bytes or its new ones.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace sw {

// Creates `path` with O_CREAT | O_EXCL | O_NOFOLLOW and the given access flags; -1 with
// errno set when that fails (EEXIST when anything, a link included, already stands there).
int createNoFollow(const std::filesystem::path& path, int access_flags, mode_t mode = 0666);

// True when `path` is a symbolic link whose target does not exist.
bool isDanglingLink(const std::filesystem::path& path);

// Opens an existing `path` with `access_flags` so that the open itself cannot wait (on a FIFO
// nobody writes to, or a device), then makes the descriptor blocking again; -1 with errno set
// as open() leaves it.
int openWithoutWaiting(const std::filesystem::path& path, int access_flags);
// True when the open file is a regular file.
bool isRegularFile(int fd);

// Writes `bytes` to a new temporary file beside `target` (created as above), gives it `mode`,
// writes it to disk and renames it over `target`. `target` must name the file itself, not a
// link to it. Throws FileFailure naming `shown_name`; the temporary file never stays behind
// after a failure that the program survives. Temporary files of `target` that a process now
// gone left behind (a kill while writing) are removed first.
void replaceFile(const std::filesystem::path& target, std::string_view bytes, mode_t mode,
                 const std::string& shown_name);
// The same, but false, with nothing done, when the folder lets no new file be made in it
// (no write permission there, as in a shared folder where only the file is writable).
bool replaceFileIfFolderAllows(const std::filesystem::path& target, std::string_view bytes, mode_t mode,
                               const std::string& shown_name);

// A replacement of `target` written piece by piece: a temporary file beside it (created as
// above) that commit() gives `mode`, writes to disk and renames over `target`. Dropped
// without commit(), it is removed and `target` stays as it was. Throws FileFailure naming
// `shown_name`.
class FileReplacement {
 public:
  FileReplacement(const std::filesystem::path& target, mode_t mode, std::string shown_name);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  void write(std::string_view bytes);
  void commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  mode_t mode_;
  std::string name_;
  int fd_ = -1;
  std::uint64_t written_ = 0;
  bool done_ = false;
};

// Removes from the folder `dir_fd` the temporary files named ".NAME.PID.*" whose process PID
// no longer runs: what a kill in the middle of writing NAME left. A live process's files,
// and anything that is not a plain file, stay.
void removeDeadTemporaries(int dir_fd, std::string_view name);

// The permissions a newly created file gets: 0666 less the umask.
mode_t newFileMode();

}  // namespace sw

#pragma once
// SPDX-License-Identifier: MIT
// An advisory lock (flock) on an open file, held for one change and released when it goes
// out of scope. Other programs that take the same lock wait or are told the file is busy;
// programs that only read take none.

#include <optional>

namespace sw {

class FileLock {
 public:
  // Waits until the lock is ours. Throws FileFailure naming `name` when it cannot be taken.
  static FileLock exclusive(int fd, const char* name);
  // The lock, or nothing when another open of the file holds it.
  static std::optional<FileLock> tryExclusive(int fd, const char* name);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&&) = delete;
  FileLock(const FileLock&) = delete;
  ~FileLock();

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace sw

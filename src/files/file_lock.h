#pragma once
// SPDX-License-Identifier: MIT
// An advisory lock (flock) on an open file, held for one change and released when it goes
// out of scope. Other programs that take the same lock wait or are told the file is busy;
// programs that only read take none.

#include <chrono>
#include <functional>
#include <optional>

namespace sw {

// How long a program waits for a lock that another program holds: after `notice` it calls
// `onNotice` once (to say what it waits for), after `limit` it gives up.
struct LockPatience {
  std::chrono::milliseconds notice{2000};
  std::chrono::milliseconds limit{30000};
  std::function<void()> onNotice;
};

class FileLock {
 public:
  // Waits until the lock is ours. Throws FileFailure naming `name` when it cannot be taken.
  static FileLock exclusive(int fd, const char* name);
  // Waits for the lock as `patience` says, looking again every few tens of milliseconds.
  // Throws FileFailure naming `name` and the lock when it is not ours by the limit.
  static FileLock exclusiveWithin(int fd, const char* name, const LockPatience& patience);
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

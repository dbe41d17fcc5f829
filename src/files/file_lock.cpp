// SPDX-License-Identifier: MIT
#include "files/file_lock.h"

#include <sys/file.h>

#include <cerrno>

#include "files/file_failure.h"

namespace sw {

// Both ways of taking the lock call flock again after a signal interrupts it, and return an object
// whose destructor unlocks.
FileLock FileLock::exclusive(int fd, const char* name) {
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) throw FileFailure(name, "lock the file", errno);
  }
  return FileLock(fd);
}

std::optional<FileLock> FileLock::tryExclusive(int fd, const char* name) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return std::nullopt;
    if (errno != EINTR) throw FileFailure(name, "lock the file", errno);
  }
  return FileLock(fd);
}

// The source gives up its descriptor, so its destructor cannot unlock the file under the new
// owner.
FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FileLock::~FileLock() {
  if (fd_ >= 0) ::flock(fd_, LOCK_UN);
}

}  // namespace sw

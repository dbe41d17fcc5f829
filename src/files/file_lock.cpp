// SPDX-License-Identifier: MIT
#include "files/file_lock.h"

#include <sys/file.h>

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "files/file_failure.h"

namespace sw {

FileLock FileLock::exclusive(int fd, const char* name) {
  while (::flock(fd, LOCK_EX) != 0) {
    // A signal caught during the wait ends flock() with EINTR; the loop then asks again, and any
    // other error is final.
    if (errno != EINTR) throw FileFailure(name, "lock the file", errno);
  }
  return FileLock(fd);
}

FileLock FileLock::exclusiveWithin(int fd, const char* name, const LockPatience& patience) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  bool noticed = false;
  auto pause = std::chrono::milliseconds(5);
  for (;;) {
    if (std::optional<FileLock> lock = tryExclusive(fd, name)) return std::move(*lock);
    const auto waited = Clock::now() - start;
    // Tested after a try, so even a limit of 0 gets one look. Where the limit is not above the
    // notice, this throws before the notice is given.
    if (waited >= patience.limit) {
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(patience.limit).count();
      throw FileFailure(name, "take the lock on the file: another program has held it for " +
                                  std::to_string(seconds) + " s", 0);
    }
    if (!noticed && waited >= patience.notice) {
      noticed = true;
      if (patience.onNotice) patience.onNotice();
    }
    // A sleep between looks, never past the next moment that matters.
    const auto next = std::min(noticed ? patience.limit : patience.notice, patience.limit);
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(next - waited);
    // With the default patience, 1990 ms waited and a 50 ms pause, 10 ms are left before the
    // notice, so the nap is 10 ms.
    const auto nap = std::max(std::chrono::nanoseconds(0), std::min<std::chrono::nanoseconds>(pause, left));
    timespec ts{static_cast<time_t>(nap.count() / 1000000000), static_cast<long>(nap.count() % 1000000000)};
    ::nanosleep(&ts, nullptr);
    // Pauses run 5, 10, 20, 40, then 50 ms.
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

std::optional<FileLock> FileLock::tryExclusive(int fd, const char* name) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return std::nullopt;
    if (errno != EINTR) throw FileFailure(name, "lock the file", errno);
  }
  return FileLock(fd);
}

// The emptied lock holds -1, so its destructor does not release what the new one now holds.
FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FileLock::~FileLock() {
  // The descriptor is the caller's: it is unlocked, not closed, and must still be open here.
  if (fd_ >= 0) ::flock(fd_, LOCK_UN);
}

}  // namespace sw

#pragma once
// SPDX-License-Identifier: MIT
// Silences standard error while a system library starts up: the sound and display
// libraries underneath SDL print their own complaints while probing, and the program says
// in one line of its own what failed, if anything did.

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace sw {

class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_fd_ = dup(STDERR_FILENO);
    const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_fd_ >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
    if (null_fd >= 0) close(null_fd);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_fd_ < 0) return;
    dup2(saved_fd_, STDERR_FILENO);
    close(saved_fd_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_fd_ = -1;
};

}  // namespace sw

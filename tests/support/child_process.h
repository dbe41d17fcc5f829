#pragma once
// SPDX-License-Identifier: MIT
// Runs a piece of a test in a forked child, so the limits, users and mounts it sets stay with
// the child; what the child reports comes back through a pipe.

#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <string>

namespace sw::test {

struct ChildReport {
  std::string text;     // what `work` returned, or what went wrong
  int waitStatus = 0;  // as waitpid gives it
  bool ran = false;     // the child was started and its report read
};

inline ChildReport runInChild(const std::function<std::string()>& work) {
  int fds[2] = {-1, -1};
  if (::pipe(fds) != 0) return {"pipe failed", 0, false};
  const pid_t pid = ::fork();
  if (pid < 0) return {"fork failed", 0, false};
  if (pid == 0) {
    ::close(fds[0]);
    std::string report;
    try {
      report = work();
    } catch (const std::exception& e) {
      report = std::string("unexpected exception: ") + e.what();
    }
    std::size_t done = 0;
    while (done < report.size()) {
      const ssize_t put = ::write(fds[1], report.data() + done, report.size() - done);
      if (put <= 0) break;
      done += static_cast<std::size_t>(put);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  ChildReport out;
  char buffer[512];
  ssize_t got = 0;
  while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0) out.text.append(buffer, static_cast<std::size_t>(got));
  ::close(fds[0]);
  ::waitpid(pid, &out.waitStatus, 0);
  out.ran = true;
  return out;
}

}  // namespace sw::test

// SPDX-License-Identifier: MIT
#include "console/terminal/terminal_rescue.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <exception>

#include <termios.h>
#include <unistd.h>

namespace sw::terminal_rescue {
namespace {

// Puts the terminal back in order when the process dies of a fatal signal or std::terminate. arm
// fills the one global state and installs the handlers; it also empties the leave sequence, so
// setLeaveSequence must come after it. Both handlers call restoreTerminal, then hand control to
// whatever was installed before. Whichever of restoreTerminal and disarm clears g_armed first does
// its work, and the other returns at once.
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
constexpr std::size_t kFatalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];

// Everything the rescue needs, set up beforehand: a signal handler may only read it.
struct State {
  int fd = -1;
  termios modes{};
  bool haveModes = false;
  char leave[2048] = {};
  std::size_t leaveLength = 0;
  int heldFd = -1;
  int savedStderrFd = -1;
  struct sigaction previous[kFatalCount] = {};
  std::terminate_handler previousTerminate = nullptr;
};

State g_state;
std::atomic<bool> g_armed{false};

void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    // An interrupted write is tried again; any other failure, or a write of zero bytes, gives up,
    // so a dead terminal cannot hold the process in this loop.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

extern "C" void onFatalSignal(int sig) {
  const int saved_errno = errno;
  restoreTerminal();
  for (std::size_t i = 0; i < kFatalCount; ++i) {
    // Without its old action back, the signal raised below would enter this handler again.
    if (kFatalSignals[i] == sig) sigaction(sig, &g_state.previous[i], nullptr);
  }
  errno = saved_errno;
  // SA_NODEFER: the signal is not blocked here, so it is taken at once by the handler it had.
  raise(sig);
}

[[noreturn]] void onTerminate() {
  restoreTerminal();
  // If the previous handler aborts, SIGABRT reaches onFatalSignal with g_armed already false, so
  // nothing is restored twice.
  if (g_state.previousTerminate != nullptr) g_state.previousTerminate();
  std::abort();
}

}  // namespace

void arm(int fd) {
  g_state.fd = fd;
  g_state.haveModes = tcgetattr(fd, &g_state.modes) == 0;
  g_state.leaveLength = 0;
  struct sigaction action {};
  action.sa_handler = onFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_NODEFER;
  for (std::size_t i = 0; i < kFatalCount; ++i) sigaction(kFatalSignals[i], &action, &g_state.previous[i]);
  g_state.previousTerminate = std::set_terminate(onTerminate);
  g_armed = true;
}

void setLeaveSequence(std::string_view bytes) {
  // Longer sequences are cut: of 3000 bytes the first 2048 are kept.
  g_state.leaveLength = std::min(bytes.size(), sizeof g_state.leave);
  std::memcpy(g_state.leave, bytes.data(), g_state.leaveLength);
}

void holdStderr(int held_fd, int saved_fd) {
  g_state.heldFd = held_fd;
  g_state.savedStderrFd = saved_fd;
}

void disarm() {
  if (!g_armed.exchange(false)) return;
  for (std::size_t i = 0; i < kFatalCount; ++i) sigaction(kFatalSignals[i], &g_state.previous[i], nullptr);
  std::set_terminate(g_state.previousTerminate);
}

void restoreTerminal() noexcept {
  if (!g_armed.exchange(false)) return;
  writeAll(g_state.fd, g_state.leave, g_state.leaveLength);
  if (g_state.haveModes) tcsetattr(g_state.fd, TCSANOW, &g_state.modes);
  if (g_state.heldFd >= 0 && g_state.savedStderrFd >= 0) {
    dup2(g_state.savedStderrFd, STDERR_FILENO);
    // Reading must start at the beginning, since writing moved the offset; where the descriptor
    // cannot seek, as with a pipe, the messages are skipped.
    if (lseek(g_state.heldFd, 0, SEEK_SET) == 0) {
      char buf[4096];
      ssize_t n = 0;
      while ((n = ::read(g_state.heldFd, buf, sizeof buf)) > 0) writeAll(STDERR_FILENO, buf, static_cast<std::size_t>(n));
    }
  }
}

}  // namespace sw::terminal_rescue

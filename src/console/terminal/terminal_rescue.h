#pragma once
// SPDX-License-Identifier: MIT
// Gives the terminal back when the program ends another way than through the back end's
// destructor: a crash (SIGSEGV, SIGABRT, SIGBUS, SIGFPE) or std::terminate. The terminal's
// modes are restored as they were before curses took it, the picture's colours and the
// alternate screen are left, the cursor shows again, and the messages held back from
// standard error are written out. Then the signal goes on to the handler that was there
// before (by default: the program dies of it, with its core dump), and terminate to the
// previous terminate handler.

#include <string_view>

namespace sw::terminal_rescue {

// Keeps the modes of terminal `fd` as they are now and installs the handlers. Call before
// curses changes the modes.
void arm(int fd);
// What to send the terminal to leave the picture (at most 2 KB).
void setLeaveSequence(std::string_view bytes);
// Standard error is redirected to `held_fd`, and `saved_fd` is the standard error it had.
// (-1, -1): no longer.
void holdStderr(int held_fd, int saved_fd);
// Puts the handlers back as they were; the back end gives the terminal back itself.
void disarm();

// The rescue itself, once (safe in a signal handler); nothing when not armed.
void restoreTerminal() noexcept;

}  // namespace sw::terminal_rescue

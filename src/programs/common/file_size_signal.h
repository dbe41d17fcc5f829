#pragma once
// SPDX-License-Identifier: MIT
// Every program ignores SIGXFSZ: a write past the file-size limit then fails with EFBIG, and
// the program's own report and clean-up of the short write run instead of a silent death.

#include <csignal>

namespace sw {

inline void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace sw

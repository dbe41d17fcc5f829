// SPDX-License-Identifier: MIT
#include "files/file_failure.h"

#include <cstring>

namespace sw {

// Joins file, action and, for a nonzero `error`, the system's text for it into the message
// `what()` returns.
FileFailure::FileFailure(const std::string& file, const std::string& action, int error)
    : std::runtime_error(file + ": cannot " + action +
                         (error != 0 ? std::string(": ") + std::strerror(error) : std::string())),
      file_(file) {}

}  // namespace sw

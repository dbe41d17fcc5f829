#pragma once
// SPDX-License-Identifier: MIT
// Pictures of the screen as PNG files.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace sw {

// Writes `rgb` (width x height x 3 bytes, row 1 first) to `file`. On failure returns false
// and, when given, sets *error to a message naming the file.
bool writePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgb, int width,
              int height, std::string* error = nullptr);

// The same to `out`, a file already open for writing that `file` names in messages; `out` is
// neither flushed nor closed.
bool writePng(std::FILE* out, const std::filesystem::path& file, const std::vector<std::uint8_t>& rgb,
              int width, int height, std::string* error = nullptr);

}  // namespace sw

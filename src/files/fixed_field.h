#pragma once
// SPDX-License-Identifier: MIT
// The store and use rules of fixed-width text fields.

#include <string>
#include <string_view>

namespace sw {

// Keeps the first `width` characters, or pads with spaces on the right to `width`.
inline std::string padRight(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// Keeps the first `width` characters, or pads with spaces on the left to `width`.
inline std::string padLeft(std::string_view text, std::size_t width) {
  if (text.size() >= width) return std::string(text.substr(0, width));
  return std::string(width - text.size(), ' ') + std::string(text);
}

// Drops trailing spaces only.
inline std::string trimRight(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace sw

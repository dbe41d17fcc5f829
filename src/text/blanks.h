#pragma once
// SPDX-License-Identifier: MIT
// Blanks in typed and stored text: the space and the tab. Plain text rules every layer may
// use.

#include <string_view>

namespace sw {

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Without the blanks at either end.
inline std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace sw

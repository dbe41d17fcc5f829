// SPDX-License-Identifier: MIT
#include "console/headless/decimal_text.h"

#include <array>
#include <charconv>

namespace sw {

std::string decimalText(double value) {
  if (value == 0) value = 0;  // no "-0"
  // Fixed notation: a log line never shows an exponent, however small the value.
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace sw

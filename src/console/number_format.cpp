// SPDX-License-Identifier: MIT
// The printed forms of numbers: in running text, and through "$$" and "#" formats.
#include <cmath>
#include <cstdio>
#include <string>

#include "console/display.h"

namespace sw {
namespace {

// The digits of |value| rounded to a whole number (half away from zero).
std::string wholeDigits(double value) {
  char buffer[400] = {};
  std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(std::round(value)));
  return buffer;
}

bool isNegative(double value) { return std::round(value) < 0; }

struct Field {
  std::size_t begin = 0;
  std::size_t end = 0;  // one past the last character of the field
  int width = 0;
  bool dollar = false;
};

// The number field starting at `at`, if one does: "$$" and any "#" after it, or a run of "#".
std::optional<Field> fieldAt(std::string_view format, std::size_t at) {
  Field f;
  f.begin = at;
  std::size_t i = at;
  if (format.substr(at, 2) == "$$") {
    f.dollar = true;
    i += 2;
  } else if (format[at] != '#') {
    return std::nullopt;
  }
  while (i < format.size() && format[i] == '#') ++i;
  f.end = i;
  f.width = static_cast<int>(i - at);
  return f;
}

std::string formatField(const Field& field, double value) {
  std::string text = (isNegative(value) ? "-" : "") + std::string(field.dollar ? "$" : "") + wholeDigits(value);
  const auto width = static_cast<std::size_t>(field.width);
  if (text.size() > width) return "%" + text;
  return std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string numberText(double value) { return (isNegative(value) ? "-" : " ") + wholeDigits(value) + " "; }

std::string formatUsing(std::string_view format, double value) {
  std::string out;
  bool used = false;
  std::size_t i = 0;
  while (i < format.size()) {
    if (const auto field = fieldAt(format, i)) {
      // There is one value: the text stops where a second field would need another.
      if (used) break;
      out += formatField(*field, value);
      used = true;
      i = field->end;
    } else {
      out += format[i];
      ++i;
    }
  }
  return out;
}

}  // namespace sw

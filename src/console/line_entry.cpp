// SPDX-License-Identifier: MIT
// Line entry after a prompt: typing with echo, and the rules that take one item from a line.
#include <algorithm>
#include <string>

#include "console/display.h"
#include "text/blanks.h"

namespace sw {
namespace {

constexpr std::size_t kLongestLine = 255;

bool onlyBlanks(std::string_view s) { return trimBlanks(s).empty(); }

}  // namespace

std::optional<std::string> parseLineItem(std::string_view line) {
  while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
  if (!line.empty() && line.front() == '"') {
    line.remove_prefix(1);
    const auto close = line.find('"');
    if (close == std::string_view::npos) return std::string(line);  // an unclosed quote takes the rest
    if (!onlyBlanks(line.substr(close + 1))) return std::nullopt;
    return std::string(line.substr(0, close));
  }
  // A comma, even with nothing after it, starts a second item.
  if (line.find(',') != std::string_view::npos) return std::nullopt;
  while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
  return std::string(line);
}

std::optional<std::int16_t> parseLineNumber(std::string_view line, bool* overflow) {
  if (overflow) *overflow = false;
  std::string_view s = trimBlanks(line);
  if (s.empty()) return std::int16_t{0};
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  long value = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    // Past the range the exact value no longer matters; stop growing so it cannot overflow.
    if (value <= 32768) value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value < -32768 || value > 32767) {
    if (overflow) *overflow = true;
    return std::nullopt;
  }
  return static_cast<std::int16_t>(value);
}

// Reads one line with echo. The typed characters stand one after the other on the screen, so
// the one to erase is always the cell just before the cursor (the row above at column 1).
std::string Display::readLine() {
  std::string line;
  for (;;) {
    const std::string key = waitKey();
    if (isExtended(key) || key.size() != 1) continue;
    const auto ch = static_cast<std::uint8_t>(key[0]);
    if (ch == keychar::Enter) {
      newLine();
      touch();
      return line;
    }
    if (ch == keychar::Backspace) {
      if (line.empty()) continue;
      line.pop_back();
      int row = row_, col = col_ - 1;
      if (col < 1) {
        col = cols();
        row = std::max(1, row - 1);
      }
      row_ = row;
      col_ = col;
      putChar(' ');
      row_ = row;
      col_ = col;
      touch();
      continue;
    }
    const bool typed = ch >= 32 || ch == keychar::Tab;
    if (!typed || line.size() >= kLongestLine) continue;
    const char shown = ch == keychar::Tab ? ' ' : static_cast<char>(ch);
    line += shown;
    print(std::string_view(&shown, 1), false);
  }
}

std::string Display::promptText(std::string_view prompt) {
  for (;;) {
    print(std::string(prompt) + "? ", false);
    if (auto item = parseLineItem(readLine())) return *item;
    print("Redo from start", true);
  }
}


std::int16_t Display::promptNumber(std::string_view prompt) {
  for (;;) {
    print(std::string(prompt) + "? ", false);
    bool overflow = false;
    if (const auto value = parseLineNumber(readLine(), &overflow)) return *value;
    if (overflow) print("Overflow", true);
    print("Redo from start", true);
  }
}

}  // namespace sw

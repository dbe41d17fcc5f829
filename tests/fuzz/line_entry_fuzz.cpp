// SPDX-License-Identifier: MIT
// Arbitrary bytes as a typed line and as a run of key presses.
//
// The line rules: an accepted item is a piece of the line (unquoted: no blank at either end
// and no comma; quoted: no quote inside), a line without quotes and commas is always
// accepted, and the number rule agrees with a plain reading of a signed decimal in 16 bits.
//
// The keys: promptText and promptNumber echo what is typed, erase with Backspace and return
// the first line their rules accept, with the cursor at column 1 of the next row.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/display.h"
#include "console/keys.h"
#include "support/test_backend.h"

namespace {

[[noreturn]] void fault() { std::abort(); }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

void checkItem(std::string_view line) {
  const std::optional<std::string> item = sw::parseLineItem(line);
  const std::size_t first = line.find_first_not_of(" \t");
  const bool quoted = first != std::string_view::npos && line[first] == '"';
  if (!item) {
    // Only a comma or text after a closing quote can refuse a line.
    if (!quoted && line.find(',') == std::string_view::npos) fault();
    return;
  }
  if (line.find(*item) == std::string_view::npos) fault();
  if (quoted) {
    if (item->find('"') != std::string::npos) fault();
  } else if (!item->empty()) {
    if (isBlank(item->front()) || isBlank(item->back()) || item->find(',') != std::string::npos) fault();
  }
}

// A signed decimal whole number, blanks around it allowed, read without any shortcut.
struct NumberReading {
  bool accepted = false;
  bool overflow = false;
  long long value = 0;
};

NumberReading readNumber(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {true, false, 0};
  const std::size_t last = line.find_last_not_of(" \t");
  std::string_view s = line.substr(first, last - first + 1);
  const bool negative = s.front() == '-';
  if (s.front() == '-' || s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return {};
  long long value = 0;
  bool huge = false;
  for (const char c : s) {
    if (c < '0' || c > '9') return {};
    value = value * 10 + (c - '0');
    if (value > 1000000) {
      huge = true;
      value = 1000000;
    }
  }
  if (negative) value = -value;
  if (huge || value < -32768 || value > 32767) return {false, true, 0};
  return {true, false, value};
}

void checkNumber(std::string_view line) {
  bool overflow = true;
  const std::optional<std::int16_t> number = sw::parseLineNumber(line, &overflow);
  const NumberReading expected = readNumber(line);
  if (number.has_value() != expected.accepted || overflow != expected.overflow) fault();
  if (number && *number != expected.value) fault();
  if (sw::parseLineNumber(line, nullptr) != number) fault();
}

// The line the keys make up to the first Enter, as the echo rules build it.
struct TypedLine {
  std::string text;
  std::size_t keysUsed = 0;
  bool ended = false;
};

TypedLine typedLine(const std::vector<std::string>& keys, std::size_t from) {
  TypedLine out;
  for (std::size_t i = from; i < keys.size(); ++i) {
    const std::string& k = keys[i];
    ++out.keysUsed;
    if (sw::isExtended(k)) continue;
    const auto ch = static_cast<std::uint8_t>(k[0]);
    if (ch == sw::keychar::Enter) {
      out.ended = true;
      return out;
    }
    if (ch == sw::keychar::Backspace) {
      if (!out.text.empty()) out.text.pop_back();
    } else if ((ch >= 32 || ch == sw::keychar::Tab) && out.text.size() < 255) {
      out.text += ch == sw::keychar::Tab ? ' ' : static_cast<char>(ch);
    }
  }
  return out;
}

struct OutOfKeys {};

// The screen's characters from row 1, column 1 on, row after row; unprinted cells as blanks.
std::string screenText(const sw::Display& d, std::size_t length) {
  const sw::Page& p = d.shown();
  std::string out;
  for (std::size_t i = 0; i < length && i < p.cells.size(); ++i) {
    const std::uint8_t ch = p.cells[i].ch;
    out += ch == 0 ? ' ' : static_cast<char>(ch);
  }
  return out;
}

void checkTyping(FuzzedDataProvider& in) {
  static sw::test::TestDisplay spin(sw::spinwordEdition().screen);
  static sw::test::TestDisplay turn(sw::turnwordEdition().screen);
  const bool use_turn = in.ConsumeBool();
  const bool graphics = in.ConsumeBool();
  const bool as_number = in.ConsumeBool();
  sw::test::TestDisplay& t = use_turn ? turn : spin;
  sw::Display& d = t.display;
  if (graphics) {
    d.graphicsMode();
  } else {
    d.textMode();
  }
  d.clear();
  d.locate(1, 1);

  // Each byte is a key; a zero byte makes the next byte an extended key's scan code.
  const std::vector<std::uint8_t> typed = in.ConsumeRemainingBytes<std::uint8_t>();
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    if (typed[i] == 0 && i + 1 < typed.size()) {
      keys.push_back(sw::extendedKey(typed[++i]));
    } else {
      keys.push_back(sw::ordinaryKey(typed[i]));
    }
  }
  for (const std::string& k : keys) d.pressKey(k);
  // When the keys run out before a line is accepted the prompt would wait for ever.
  t.backend.onIdle = [] { throw OutOfKeys{}; };

  // What the prompt must return: the first line its rule accepts.
  std::optional<std::string> expected_text;
  std::optional<std::int16_t> expected_number;
  std::size_t from = 0;
  bool first_line = true;
  bool first_line_last = false;  // no later line follows it on the screen
  std::string first_typed;
  for (;;) {
    const TypedLine line = typedLine(keys, from);
    if (first_line) {
      first_typed = line.text;
      first_line_last = !line.ended;
    }
    if (!line.ended) break;
    from += line.keysUsed;
    if (as_number) {
      bool overflow = false;
      expected_number = sw::parseLineNumber(line.text, &overflow);
    } else {
      expected_text = sw::parseLineItem(line.text);
    }
    const bool accepted = as_number ? expected_number.has_value() : expected_text.has_value();
    if (first_line) first_line_last = first_line_last || accepted;
    first_line = false;
    if (accepted) break;
  }

  try {
    if (as_number) {
      const std::int16_t got = d.promptNumber("N");
      if (!expected_number || got != *expected_number) fault();
    } else {
      const std::string got = d.promptText("T");
      if (!expected_text || got != *expected_text) fault();
    }
    if (d.cursorCol() != 1) fault();
  } catch (const OutOfKeys&) {
    if (expected_text || expected_number) fault();
  }
  t.backend.onIdle = nullptr;
  while (d.keyQueued()) (void)d.readKey();
  if (d.cursorRow() < 1 || d.cursorRow() > d.rows() || d.cursorCol() < 1 || d.cursorCol() > d.cols()) {
    fault();
  }

  // The longest line fits above the bottom row, so when nothing was printed after the first
  // line the screen has not scrolled: it stands from row 1 as typed, erased characters blank.
  if (first_line_last) {
    const std::string expected = std::string(as_number ? "N" : "T") + "? " + first_typed;
    if (screenText(d, expected.size() + 1) != expected + " ") fault();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] & 1) == 0) {
    checkItem(line);
    checkNumber(line);
    return 0;
  }
  FuzzedDataProvider in(data + 1, size - 1);
  checkTyping(in);
  return 0;
}

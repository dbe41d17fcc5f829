// SPDX-License-Identifier: MIT
// Terminal key codes to the game's keys.
#include "console/terminal/terminal_keys.h"

#include "console/cp437.h"
#include "console/keys.h"

// Turns terminal input into the game's key strings, or into requests for spoken play. Each input
// first settles an Esc that has waited too long, then tries to join one still waiting with a digit
// or a reading letter, and only then is translated by itself, as a curses key code or as a
// character. The time of the waiting Esc is the only state, so a caller has to use due() and
// expire() to get a lone Esc when no further input comes.
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace sw {
namespace {

// 0xF7 is the division sign. 0xFF is left out because its capital is not 0x20 below it.
bool isSmallLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7); }
bool isCapitalLetter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }

std::optional<std::string> fromKeyCode(std::uint32_t code) {
  const int k = static_cast<int>(code);
  if (k >= KEY_F(1) && k <= KEY_F(10)) return extendedKey(static_cast<std::uint8_t>(scan::F1 + (k - KEY_F(1))));
  switch (k) {
    case KEY_UP: return extendedKey(scan::Up);
    case KEY_DOWN: return extendedKey(scan::Down);
    case KEY_LEFT: return extendedKey(scan::Left);
    case KEY_RIGHT: return extendedKey(scan::Right);
    case KEY_HOME: return extendedKey(scan::Home);
    case KEY_END: return extendedKey(scan::End);
    case KEY_PPAGE: return extendedKey(scan::PgUp);
    case KEY_NPAGE: return extendedKey(scan::PgDn);
    case KEY_IC: return extendedKey(scan::Ins);
    case KEY_DC: return extendedKey(scan::Del);
    case KEY_BACKSPACE: return ordinaryKey(keychar::Backspace);
    case KEY_ENTER: return ordinaryKey(keychar::Enter);
    default: return std::nullopt;
  }
}

std::optional<std::string> fromCharacter(char32_t c, std::uint8_t locks) {
  switch (c) {
    case U'\r':
    case U'\n': return ordinaryKey(keychar::Enter);
    case 8:
    case 127: return ordinaryKey(keychar::Backspace);
    case U'\t': return ordinaryKey(keychar::Tab);
    case 27: return ordinaryKey(keychar::Esc);
    default: break;
  }
  if (c < 32) return std::nullopt;  // other control characters make no key
  // The locks are applied first, while the character is still Unicode. The test below drops both
  // characters the code page lacks (negative) and codes in the control range.
  const int code = unicodeToCp437(typedWithLocks(c, locks));
  if (code < 32 || code == 127) return std::nullopt;
  return ordinaryKey(static_cast<std::uint8_t>(code));
}

std::optional<SpeechRequest> readingKey(std::uint32_t c) {
  switch (c) {
    case U'r':
    case U'R': return SpeechRequest::Repeat;
    case U'b':
    case U'B': return SpeechRequest::Board;
    case U'u':
    case U'U': return SpeechRequest::UsedLetters;
    case U'm':
    case U'M': return SpeechRequest::Money;
    case U's':
    case U'S': return SpeechRequest::Toggle;
    default: return std::nullopt;
  }
}

}  // namespace

// Both tests look at the typed character, not at the swapped one, so a letter is never swapped
// back.
char32_t typedWithLocks(char32_t code_point, std::uint8_t locks) {
  if ((locks & lockbit::CapsLock) == 0) return code_point;
  char32_t swapped = code_point;
  if (isSmallLetter(code_point)) swapped = code_point - 0x20;
  if (isCapitalLetter(code_point)) swapped = code_point + 0x20;
  // Some accented letters exist in code page 437 in one case only; keep the one it has.
  return unicodeToCp437(swapped) >= 0 ? swapped : code_point;
}

void TerminalKeys::input(bool key_code, std::uint32_t value, double now, std::uint8_t locks,
                         std::vector<std::string>& out, std::optional<SpeechRequest>* reading) {
  // Comes first to keep the order: Esc at 10.0 and 5 at 11.0 give Esc, then 5, not F5.
  expire(now, out);
  if (esc_since_) {
    esc_since_.reset();
    if (!key_code && value >= U'0' && value <= U'9') {
      // 3 gives scan::F1 + 2, and 0 counts as ten, giving scan::F1 + 9.
      const int n = value == U'0' ? 10 : static_cast<int>(value - U'0');
      out.push_back(extendedKey(static_cast<std::uint8_t>(scan::F1 + n - 1)));
      return;
    }
    // The letter is used up even when the caller passes no place for the request.
    if (const auto request = key_code ? std::nullopt : readingKey(value)) {
      if (reading != nullptr) *reading = request;
      return;
    }
    // The waiting Esc joins with nothing, so it goes out ahead of this input, which is then
    // handled below. After a second Esc, that one waits in its turn.
    out.push_back(ordinaryKey(keychar::Esc));
  }
  if (!key_code && value == 27) {
    esc_since_ = now;
    return;
  }
  const auto key = key_code ? fromKeyCode(value) : fromCharacter(static_cast<char32_t>(value), locks);
  if (key) out.push_back(*key);
}

void TerminalKeys::expire(double now, std::vector<std::string>& out) {
  if (esc_since_ && now >= *esc_since_ + kEscDigitSeconds) {
    esc_since_.reset();
    out.push_back(ordinaryKey(keychar::Esc));
  }
}

std::optional<double> TerminalKeys::due() const {
  if (!esc_since_) return std::nullopt;
  return *esc_since_ + kEscDigitSeconds;
}

}  // namespace sw

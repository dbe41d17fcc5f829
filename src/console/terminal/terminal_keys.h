#pragma once
// SPDX-License-Identifier: MIT
// Terminal input as the game's keys: the same codes the window gives (one character, or
// character 0 and the PC scan code), letters under the game's lock-key byte, and Esc
// followed within a second by a digit as a function key (1 to 9 give F1 to F9, 0 gives F10)
// for terminals that keep F1 or F10 for themselves. Esc followed within that second by r, b,
// u, m or s is one of spoken play's reading keys (repeat, the board, the used letters, the
// money, speech off and on), which the window has on Ctrl: in a terminal Ctrl+M is Enter and
// Ctrl+S may stop the output.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/speech.h"

namespace sw {

class TerminalKeys {
 public:
  static constexpr double kEscDigitSeconds = 1.0;

  // One input of the terminal: a character (`key_code` false) or a curses key code (KEY_F(1),
  // KEY_UP, ...) at `now` seconds. Appends the keys it makes to `out`; a reading key comes
  // back in *reading (when given), after those keys, and is never a key to the game.
  void input(bool key_code, std::uint32_t value, double now, std::uint8_t locks, std::vector<std::string>& out,
             std::optional<SpeechRequest>* reading = nullptr);
  // Appends the Esc that waited for a digit when its second is over by `now`.
  void expire(double now, std::vector<std::string>& out);
  // When a waiting Esc is due, if one waits.
  std::optional<double> due() const;

 private:
  std::optional<double> esc_since_;
};

// A typed character under the game's byte: with Caps Lock on, small letters arrive as
// capitals and capitals as small letters (the terminal has told us the case it typed).
char32_t typedWithLocks(char32_t code_point, std::uint8_t locks);

}  // namespace sw

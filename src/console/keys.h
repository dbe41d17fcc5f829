#pragma once
// SPDX-License-Identifier: MIT
// Key codes as the game reads them: one character for an ordinary key, character 0 and the
// PC scan code for an extended key.

#include <cstdint>
#include <optional>
#include <string>

namespace sw {

namespace scan {
inline constexpr std::uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65,
                              F8 = 66, F9 = 67, F10 = 68;
// F1 to F10 held with Shift, Ctrl or Alt: the first of ten codes each.
inline constexpr std::uint8_t ShiftF1 = 84, CtrlF1 = 94, AltF1 = 104;
inline constexpr std::uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79,
                              Down = 80, PgDn = 81, Ins = 82, Del = 83;
}  // namespace scan

namespace keychar {
inline constexpr char Enter = 13, Backspace = 8, Esc = 27, Tab = 9;
}

inline std::string ordinaryKey(std::uint8_t ch) { return std::string(1, static_cast<char>(ch)); }
inline std::string extendedKey(std::uint8_t scan_code) {
  std::string k(2, '\0');
  k[1] = static_cast<char>(scan_code);
  return k;
}
inline bool isExtended(const std::string& key) { return key.size() == 2 && key[0] == '\0'; }

// The keys that can be bound to actions and armed.
enum class KeyEvent { F1, F2, F3, F4, F5, Up, Down };
inline constexpr int kKeyEventCount = 7;

std::uint8_t scanCodeOf(KeyEvent event);
std::optional<KeyEvent> keyEventOf(const std::string& key);

// Bits of the lock-key state byte.
namespace lockbit {
inline constexpr std::uint8_t ScrollLock = 0x10, NumLock = 0x20, CapsLock = 0x40, Insert = 0x80;
}

}  // namespace sw

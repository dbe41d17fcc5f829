// SPDX-License-Identifier: MIT
// The key events and their scan codes.
#include "console/keys.h"

#include <array>

namespace sw {
namespace {
// Turns key events into scan codes and back through one table indexed by the enum's value, so its
// order must match KeyEvent.
constexpr std::array<std::uint8_t, kKeyEventCount> kScanCodes = {scan::F1, scan::F2, scan::F3, scan::F4,
                                                                 scan::F5, scan::Up, scan::Down};
}

std::uint8_t scanCodeOf(KeyEvent event) { return kScanCodes[static_cast<std::size_t>(event)]; }

std::optional<KeyEvent> keyEventOf(const std::string& key) {
  if (!isExtended(key)) return std::nullopt;
  // The check above guarantees a second character. Code 72 is found at index 5, which is Up.
  const auto code = static_cast<std::uint8_t>(key[1]);
  for (std::size_t i = 0; i < kScanCodes.size(); ++i) {
    if (kScanCodes[i] == code) return static_cast<KeyEvent>(i);
  }
  return std::nullopt;
}

}  // namespace sw

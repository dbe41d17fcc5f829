#pragma once
// SPDX-License-Identifier: MIT
// The middle lines of the title frames of the EDIT menu's screens that both editions share,
// as code page 437 bytes (the EDIT menu and viewer titles differ per edition: see Edition).

#include <string>

#include "console/cp437.h"

namespace sw::edit_frames {

inline const std::string& search() {
  static const std::string line = cp437("║    PUZZLE SEARCH   ║");
  return line;
}
inline const std::string& locate() {
  static const std::string line = cp437("║    LOCATE PUZZLE   ║");
  return line;
}
inline const std::string& edit() {
  static const std::string line = cp437("║        EDIT        ║");
  return line;
}
inline const std::string& remove() {
  static const std::string line = cp437("║    DELETE PUZZLE   ║");
  return line;
}

}  // namespace sw::edit_frames

#pragma once
// SPDX-License-Identifier: MIT
// The programs' icon: the edition's own wheel, drawn as the game draws it, cut out round and
// scaled to a square picture. The window shows it, and the build writes it as the icons of
// the desktop entries.

#include <cstdint>
#include <vector>

#include "edition/edition.h"

namespace sw {

// The wheel of `edition` as `size` x `size` RGBA pixels (row 1 first, 4 bytes a pixel,
// transparent outside the wheel). `size` is 1 to 1024; throws std::invalid_argument otherwise.
std::vector<std::uint8_t> wheelIcon(const Edition& edition, int size);

}  // namespace sw

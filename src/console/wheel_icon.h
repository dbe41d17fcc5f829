#pragma once
// SPDX-License-Identifier: MIT
// The programs' icon: the game's own wheel, drawn by the console model, cut out round and
// scaled to a square picture. The window shows it, and the build writes it as the icons of
// the desktop entries.

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/display_profile.h"

namespace sw {

// The wheel of `profile` as `size` x `size` RGBA pixels (row 1 first, 4 bytes a pixel,
// transparent outside the wheel). `size` is 1 to 1024; throws std::invalid_argument otherwise.
std::vector<std::uint8_t> wheelIcon(const DisplayProfile& profile, int size);

// The profile whose name is `build_name` ("SPINWORD", "TURNWORD"), or nullptr.
const DisplayProfile* profileNamed(std::string_view build_name);

}  // namespace sw

#pragma once
// SPDX-License-Identifier: MIT
// The game's state as one line of JSON, texts converted from code page 437 to UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/game_state.h"

namespace sw {

// A JSON string literal (quotes included) of code page 437 text.
std::string jsonString(std::string_view cp437_text);

std::string stateJson(const GameState& state, std::int16_t wheel_position,
                      std::uint8_t key_locks);

}  // namespace sw

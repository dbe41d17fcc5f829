#pragma once
// SPDX-License-Identifier: MIT
// The game's state as one line of JSON, texts converted from code page 437 to UTF-8.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/computer_seats.h"
#include "game/game_state.h"

namespace sw {

// A JSON string literal (quotes included) of code page 437 text.
std::string jsonString(std::string_view cp437_text);

// `computers`: each player's level when a computer plays that seat.
std::string stateJson(const GameState& state, std::int16_t wheel_position, std::uint8_t key_locks,
                      const std::array<std::optional<ComputerLevel>, kMaxPlayers>& computers = {});

}  // namespace sw

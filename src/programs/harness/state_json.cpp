// SPDX-License-Identifier: MIT
#include "programs/harness/state_json.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "console/cp437.h"
#include "console/headless/decimal_text.h"

namespace sw {

namespace {

// Money holds whole dollars, so it is written as a JSON integer; a fraction (a fault) shows.
std::string moneyText(float value) {
  const double v = value;
  // The finite test comes first because an infinity equals its own floor, and converting it to an
  // integer is undefined. 250 is written as "250", while 0.5 goes to decimalText().
  if (std::isfinite(v) && v == std::floor(v)) return std::to_string(static_cast<long long>(v));
  return decimalText(v);
}

std::string boolText(bool value) { return value ? "true" : "false"; }

}  // namespace

// Converts to UTF-8 first and escapes afterwards, so characters beyond ASCII go out as they are.
// Only the quote, the backslash and bytes below 0x20 are escaped.
std::string jsonString(std::string_view cp437_text) {
  const std::string utf8 = utf8FromCp437(cp437_text);
  std::string out = "\"";
  for (const char c : utf8) {
    // Where plain char is signed, the bytes of a multi-byte UTF-8 character are negative and would
    // pass the test for control codes below; the unsigned value prevents that.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      std::array<char, 8> escape{};
      std::snprintf(escape.data(), escape.size(), "\\u%04x", static_cast<unsigned>(byte));
      out += escape.data();
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

// Builds the object by plain appending, each later key bringing its own leading comma. The wheel
// position, key locks and computer levels come as arguments beside the state.
std::string stateJson(const GameState& state, std::int16_t wheel_position, std::uint8_t key_locks,
                      const std::array<std::optional<ComputerLevel>, kMaxPlayers>& computers) {
  std::string out = "{";
  out += "\"playerCount\":" + std::to_string(state.playerCount);
  out += ",\"currentPlayer\":" + std::to_string(state.currentPlayer);
  out += ",\"round\":" + std::to_string(state.round);
  out += ",\"soundOn\":" + boolText(state.soundOn);
  out += ",\"players\":[";
  for (std::size_t i = 0; i < state.players.size(); ++i) {
    // The same index reads `computers`, so `state.players` must not hold more than kMaxPlayers
    // entries.
    const Player& p = state.players[i];
    if (i > 0) out += ',';
    out += "{\"name\":" + jsonString(p.name);
    out += ",\"roundMoney\":" + moneyText(p.roundMoney);
    out += ",\"total\":" + moneyText(p.total);
    out += ",\"freeSpins\":" + std::to_string(p.freeSpins);
    // Either the level's name as a string or the bare word false. The name is not passed through
    // jsonString(), so it must contain nothing that needs escaping.
    out += ",\"computer\":" + (computers[i] ? "\"" + std::string(computerLevelName(*computers[i])) + "\"" : std::string("false"));
    out += "}";
  }
  out += "],\"usedPuzzles\":[";
  for (std::size_t i = 0; i < state.usedPuzzles.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(state.usedPuzzles[i]);
  }
  out += "],\"category\":" + jsonString(state.category);
  out += ",\"phrase\":" + jsonString(state.phrase);
  out += ",\"hiddenConsonants\":" + std::to_string(state.hiddenConsonants);
  out += ",\"hiddenVowels\":" + std::to_string(state.hiddenVowels);
  out += ",\"usedLetters\":" + jsonString(state.usedLetters);
  out += ",\"buyingVowel\":" + boolText(state.buyingVowel);
  out += ",\"landedValue\":" + std::to_string(state.landedValue);
  out += ",\"guess\":" + jsonString(state.guess);
  out += ",\"leader\":" + std::to_string(state.leader);
  out += ",\"wheelPosition\":" + std::to_string(wheel_position);
  out += ",\"keyLocks\":" + std::to_string(key_locks);
  out += "}";
  return out;
}

}  // namespace sw

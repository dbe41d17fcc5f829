#pragma once
// SPDX-License-Identifier: MIT
// The keyboard as the game reads it: typed characters through the user's layout in code
// page 437, the editing keys, the extended keys by their PC scan codes, and the game's own
// lock-key byte deciding letter case and the keypad, whatever the real lock keys say.

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "console/speech.h"

namespace sw {

enum class KeyAction {
  None,
  Deliver,           // `keys` go to the game
  ToggleFullscreen,  // Alt+Enter
  Screenshot,        // Ctrl+F5
  ToggleLock,        // a real lock key: flip `lockBit` of the game's byte
  Speech,            // Ctrl+R, B, U, M, S: the `speech` request of spoken play
};

struct KeyOutcome {
  KeyAction action = KeyAction::None;
  std::vector<std::string> keys;
  std::uint8_t lockBit = 0;
  SpeechRequest speech = SpeechRequest::Repeat;
};

class SdlKeyboard {
 public:
  // `locks` is the game's lock-key byte at the moment of the key.
  KeyOutcome keyDown(const SDL_KeyboardEvent& event, std::uint8_t locks);
  KeyOutcome textInput(const char* utf8, std::uint8_t locks);

 private:
  // The text a key makes arrives after its key-down; keys handled whole at key-down (the
  // keypad, Alt+Enter) must not type it as well.
  bool swallow_text_ = false;
  bool shift_held_ = false;  // at the last key-down, which the text that follows belongs to
};

// The character a typed code point gives under the game's case rule: with Caps Lock on
// (bit 6) letters are capitals unless Shift is held, with it off the other way round.
char32_t applyCaseRule(char32_t code_point, bool caps_lock_on, bool shift_held);

}  // namespace sw

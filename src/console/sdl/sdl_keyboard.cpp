// SPDX-License-Identifier: MIT
// Keyboard events as the game's keys.
#include "console/sdl/sdl_keyboard.h"

#include <array>
#include <optional>
#include <utility>

#include "console/cp437.h"
#include "console/keys.h"

namespace sw {
namespace {

KeyOutcome deliver(std::string key) {
  KeyOutcome out;
  out.action = KeyAction::Deliver;
  out.keys.push_back(std::move(key));
  return out;
}

KeyOutcome act(KeyAction action, std::uint8_t lock_bit = 0) {
  KeyOutcome out;
  out.action = action;
  out.lockBit = lock_bit;
  return out;
}

// The window's own keys of spoken play, with Ctrl; the letters as the user's layout has them.
std::optional<SpeechRequest> speechKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_r: return SpeechRequest::Repeat;
    case SDLK_b: return SpeechRequest::Board;
    case SDLK_u: return SpeechRequest::UsedLetters;
    case SDLK_m: return SpeechRequest::Money;
    case SDLK_s: return SpeechRequest::Toggle;
    default: return std::nullopt;
  }
}

// F1 to F10 with a shift key are ten further keys of their own, as the PC's keyboard
// gives them: Alt counts before Ctrl, Ctrl before Shift.
std::uint8_t functionKeyScan(SDL_Scancode code, Uint16 mod) {
  const int index = code - SDL_SCANCODE_F1;
  if ((mod & KMOD_ALT) != 0) return static_cast<std::uint8_t>(scan::AltF1 + index);
  if ((mod & KMOD_CTRL) != 0) return static_cast<std::uint8_t>(scan::CtrlF1 + index);
  if ((mod & KMOD_SHIFT) != 0) return static_cast<std::uint8_t>(scan::ShiftF1 + index);
  return static_cast<std::uint8_t>(scan::F1 + index);
}

std::optional<std::uint8_t> extendedScan(SDL_Scancode code, Uint16 mod) {
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10) return functionKeyScan(code, mod);
  switch (code) {
    case SDL_SCANCODE_UP: return scan::Up;
    case SDL_SCANCODE_DOWN: return scan::Down;
    case SDL_SCANCODE_LEFT: return scan::Left;
    case SDL_SCANCODE_RIGHT: return scan::Right;
    case SDL_SCANCODE_HOME: return scan::Home;
    case SDL_SCANCODE_END: return scan::End;
    case SDL_SCANCODE_PAGEUP: return scan::PgUp;
    case SDL_SCANCODE_PAGEDOWN: return scan::PgDn;
    case SDL_SCANCODE_INSERT: return scan::Ins;
    case SDL_SCANCODE_DELETE: return scan::Del;
    default: return std::nullopt;
  }
}

// A keypad key that is a digit with Num Lock on and a cursor key with it off.
struct KeypadKey {
  SDL_Scancode code;
  char digit;
  std::uint8_t scanCode;  // 0: none (the middle key)
};
constexpr std::array<KeypadKey, 11> kKeypad = {{
    {SDL_SCANCODE_KP_0, '0', scan::Ins},  {SDL_SCANCODE_KP_1, '1', scan::End},
    {SDL_SCANCODE_KP_2, '2', scan::Down}, {SDL_SCANCODE_KP_3, '3', scan::PgDn},
    {SDL_SCANCODE_KP_4, '4', scan::Left}, {SDL_SCANCODE_KP_5, '5', 0},
    {SDL_SCANCODE_KP_6, '6', scan::Right}, {SDL_SCANCODE_KP_7, '7', scan::Home},
    {SDL_SCANCODE_KP_8, '8', scan::Up},   {SDL_SCANCODE_KP_9, '9', scan::PgUp},
    {SDL_SCANCODE_KP_PERIOD, '.', scan::Del},
}};

// Decodes one UTF-8 sequence at `i`; malformed bytes give nothing and are skipped.
std::optional<char32_t> nextCodePoint(const std::string& s, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1FU;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0FU;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07U;
  } else {
    return std::nullopt;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3FU);
  }
  return cp;
}

bool isSmallLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7); }
bool isCapitalLetter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }

}  // namespace

char32_t applyCaseRule(char32_t code_point, bool caps_lock_on, bool shift_held) {
  const bool capital = caps_lock_on != shift_held;
  char32_t wanted = code_point;
  if (capital && isSmallLetter(code_point)) wanted = code_point - 0x20;
  if (!capital && isCapitalLetter(code_point)) wanted = code_point + 0x20;
  // Some accented letters exist in code page 437 in one case only; keep the one it has.
  return unicodeToCp437(wanted) >= 0 ? wanted : code_point;
}

KeyOutcome SdlKeyboard::keyDown(const SDL_KeyboardEvent& event, std::uint8_t locks) {
  const SDL_Keysym& sym = event.keysym;
  const bool repeat = event.repeat != 0;
  shift_held_ = (sym.mod & KMOD_SHIFT) != 0;
  swallow_text_ = false;

  const bool alt = (sym.mod & KMOD_ALT) != 0;
  const bool ctrl = (sym.mod & KMOD_CTRL) != 0;
  const SDL_Scancode code = sym.scancode;
  if (alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER)) {
    swallow_text_ = true;
    return repeat ? KeyOutcome{} : act(KeyAction::ToggleFullscreen);
  }
  if (ctrl && code == SDL_SCANCODE_F5) return repeat ? KeyOutcome{} : act(KeyAction::Screenshot);
  if (const auto request = ctrl && !alt ? speechKey(sym.sym) : std::nullopt) {
    swallow_text_ = true;
    KeyOutcome out = repeat ? KeyOutcome{} : act(KeyAction::Speech);
    out.speech = *request;
    return out;
  }

  switch (code) {
    case SDL_SCANCODE_CAPSLOCK: return repeat ? KeyOutcome{} : act(KeyAction::ToggleLock, lockbit::CapsLock);
    case SDL_SCANCODE_NUMLOCKCLEAR: return repeat ? KeyOutcome{} : act(KeyAction::ToggleLock, lockbit::NumLock);
    case SDL_SCANCODE_SCROLLLOCK: return repeat ? KeyOutcome{} : act(KeyAction::ToggleLock, lockbit::ScrollLock);
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return deliver(ordinaryKey(keychar::Enter));
    case SDL_SCANCODE_BACKSPACE: return deliver(ordinaryKey(keychar::Backspace));
    case SDL_SCANCODE_ESCAPE: return deliver(ordinaryKey(keychar::Esc));
    case SDL_SCANCODE_TAB: return deliver(ordinaryKey(keychar::Tab));
    default: break;
  }
  if (const auto scan_code = extendedScan(code, sym.mod)) return deliver(extendedKey(*scan_code));

  for (const KeypadKey& k : kKeypad) {
    if (k.code != code) continue;
    // Whatever the real Num Lock makes of this key, the game's byte decides.
    swallow_text_ = true;
    if ((locks & lockbit::NumLock) != 0) return deliver(ordinaryKey(static_cast<std::uint8_t>(k.digit)));
    if (k.scanCode == 0) return KeyOutcome{};
    return deliver(extendedKey(k.scanCode));
  }
  return KeyOutcome{};  // its character, if any, comes as text
}

KeyOutcome SdlKeyboard::textInput(const char* utf8, std::uint8_t locks) {
  KeyOutcome out;
  if (swallow_text_) {
    swallow_text_ = false;
    return out;
  }
  const std::string text = utf8 != nullptr ? utf8 : "";
  const bool caps = (locks & lockbit::CapsLock) != 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto cp = nextCodePoint(text, i);
    if (!cp) continue;
    const int code = unicodeToCp437(applyCaseRule(*cp, caps, shift_held_));
    // Code 0 stands for "no key" on the game's side; control characters come as key-downs.
    if (code < 32 || code == 127) continue;
    out.keys.push_back(ordinaryKey(static_cast<std::uint8_t>(code)));
  }
  if (!out.keys.empty()) out.action = KeyAction::Deliver;
  return out;
}

}  // namespace sw

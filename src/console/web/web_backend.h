#pragma once
// SPDX-License-Identifier: MIT
// The web page's back end: the screen in a canvas, tones through the page's audio, the
// keyboard and touch buttons of the page, and the browser's clock. Every wait yields to the
// browser until a key arrives or the next frame or tick is due, so the page stays live and a
// game waiting for a key costs next to nothing. The page side lives in web/page.js.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/picture/picture.h"
#include "console/sound/square_wave.h"

namespace sw {

// One key of the page as it reaches the game; `kind` says how `value` reads.
enum class WebKeyKind : int {
  Ordinary = 1,     // a code page 437 byte (Enter, Backspace, Esc, Tab)
  Extended = 2,     // a PC scan code (F1 to F10, the cursor keys)
  TypedPlain = 3,   // a typed Unicode character, Shift up
  TypedShift = 4,   // ... with Shift held
  Keypad = 5,       // a keypad key: 0 to 9, 10 for its point
  ToggleLock = 6,   // a lock key: the bit of the game's lock-key byte it flips
  Speech = 7,       // a reading key of spoken play: its SpeechRequest
};

// The game's keys for one key of the page, under the game's lock-key byte `locks` (its Caps
// Lock decides letter case, its Num Lock the keypad). Empty when the key gives none.
std::vector<std::string> webKeys(WebKeyKind kind, int value, std::uint8_t locks);

class WebBackend : public Backend {
 public:
  // `fixed_start`: the page's `?time=` value; the clock then starts there and moves only by
  // the game's own sounds, pauses and animation steps, as the driver's clock does, so the
  // same keys give the same run. Without it the clock is the browser's time of day.
  explicit WebBackend(std::optional<double> fixed_start);

  void attach(Display& display) override { display_ = &display; }
  double timeOfDay() override;
  void idle() override;
  void wait(double seconds, bool until_key) override;
  void tone(double frequency_hz, double duration_ticks) override;
  void rest(double duration_ticks) override;
  void click() override;
  void bell() override;

  // The player's volume, 0 to 100, as the window's tones take it.
  void setVolume(int percent) { wave_.setVolume(percent); }

  // Shows the last picture (the game has ended; the page offers to play again).
  void presentNow();

 private:
  bool takeKeys();  // true when any key reached the game
  CursorLook cursorAt(double now_ms) const;
  bool changed(const CursorLook& cursor) const;
  void present(const CursorLook& cursor, double now_ms);
  void presentIfDue();
  double nextFrameWork(double now_ms) const;
  void liveUntil(double deadline_ms, bool until_key);
  void playFor(double seconds);
  void sound();  // sends samples_ to the page's timeline

  Display* display_ = nullptr;
  std::optional<double> fixed_clock_s_;
  SquareWave wave_;
  std::vector<std::int16_t> samples_;
  std::vector<std::uint32_t> picture_;
  std::vector<int> key_buffer_;
  bool presented_ = false;
  std::uint64_t presented_change_ = 0;
  CursorLook presented_cursor_;
  double last_present_ms_ = 0;
  double blink_epoch_ms_ = 0;
  double sound_end_ms_ = 0;
};

}  // namespace sw

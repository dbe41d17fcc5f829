#pragma once
// SPDX-License-Identifier: MIT
// The window back end: the screen in a window, tones on the sound card, the keyboard, and
// the real clock. It sleeps between events and frames, so a game waiting for a key costs
// next to nothing. Its SDL side stays in its own source files.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"

namespace sw {

// There is no display to open a window on; `message` says why.
struct NoWindow {
  std::string message;
};

class SdlBackend : public Backend {
 public:
  // Opens the window titled `program`; throws NoWindow. Without a sound device it runs
  // silent after a one-line warning.
  explicit SdlBackend(std::string_view program);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void attach(Display& display) override;
  double timeOfDay() override;
  void idle() override;
  void idleWithin(double seconds) override;
  void wait(double seconds, bool until_key) override;
  void tone(double frequency_hz, double duration_ticks) override;
  void rest(double duration_ticks) override;
  void click() override;
  void bell() override;
  void statusNote(std::string_view note) override;

  // The window's icon, made by `make` once the first frame is shown (the first picture does
  // not wait for its drawing): `size` x `size` pixels of red, green, blue and alpha bytes,
  // row by row.
  void setWindowIconAfterFirstFrame(int size, std::function<std::vector<std::uint8_t>()> make);

  // The real Caps, Num and Scroll Lock keys as a lock-key byte: asked of the X server, or
  // where it cannot be asked, read once the window has the keyboard focus (at most 0.2 s).
  std::uint8_t realKeyLocks();
  // The tones' level, 0 to 100 (100, the default, is the game's own).
  void setVolume(int percent);
  // Keeps the window up until a key is pressed or the window is closed (an error report
  // stays readable). Never throws.
  void holdUntilKey();

  // The seconds the last present took (for measuring).
  double lastPresentSeconds() const;
  // ... and the part of it the window system took to receive the pixels.
  double lastCopySeconds() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sw

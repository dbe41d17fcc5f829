#pragma once
// SPDX-License-Identifier: MIT
// The terminal back end: the screen as characters in a terminal (also over SSH), keys
// through curses, tones on the sound card when the machine has one (else silence, and the
// bell is the terminal's), and the real clock. It sleeps between keys and frames, and sends
// the terminal only the cells that changed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/backend.h"

namespace sw {

// The program cannot play here (no terminal on standard input and output, or an unknown
// terminal type); `message` says why.
struct NoTerminal {
  std::string message;
};

// Whether the game sets the terminal's own palette: where the terminal answers a query for
// it (Auto), always (On: a terminal that does not answer takes OSC 4 all the same) or never.
enum class TerminalPaletteUse { Auto, On, Off };

struct TerminalOptions {
  TerminalPaletteUse palette = TerminalPaletteUse::Auto;
  // The graphics screens in quarters of cells (quadrant characters): where the locale is
  // UTF-8 and the terminal's palette is set (Auto: a spin costs a few bytes there), always
  // (On), or never (Off: half blocks).
  TerminalPaletteUse quarters = TerminalPaletteUse::Auto;
};

class TerminalBackend : public Backend {
 public:
  // Takes over the terminal; throws NoTerminal. Messages written to standard error while it
  // runs are shown once the terminal is given back.
  explicit TerminalBackend(std::string_view program, const TerminalOptions& options = {});
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void attach(Display& display) override;
  double timeOfDay() override;
  void idle() override;
  void wait(double seconds, bool until_key) override;
  void tone(double frequency_hz, double duration_ticks) override;
  void rest(double duration_ticks) override;
  void click() override;
  void bell() override;
  void checkpoint() override;

  // The tones' level, 0 to 100, linear in loudness (as the window's).
  void setVolume(int percent);

  // Keeps the screen up until a key is pressed (an error report stays readable). Never throws.
  void holdUntilKey();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sw

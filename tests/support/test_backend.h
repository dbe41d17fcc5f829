#pragma once
// SPDX-License-Identifier: MIT
// A back end for unit tests of the console model: a clock that moves only when told to, no
// waiting, and a record of the sounds and palette sets.

#include <functional>
#include <string>
#include <vector>

#include "console/display.h"
#include "console/null_backend.h"
#include "edition/edition.h"

namespace sw::test {

class TestBackend : public NullBackend {
 public:
  void attach(Display& display) override { display_ = &display; }
  double timeOfDay() override { return clockSeconds; }
  void idle() override {
    ++idlePolls;
    clockSeconds += idleStepSeconds;
    if (onIdle) onIdle();
  }
  void idleWithin(double seconds) override {
    idleWithinSeconds.push_back(seconds);
    idle();
  }
  void wait(double seconds, bool until_key) override {
    if (until_key && display_ && display_->keyQueued()) return;
    clockSeconds += seconds;
    waitedSeconds += seconds;
  }
  void tone(double frequency_hz, double duration_ticks) override {
    sounds.push_back("tone " + std::to_string(frequency_hz) + " " + std::to_string(duration_ticks));
    clockSeconds += duration_ticks / kTicksPerSecond;
  }
  void rest(double duration_ticks) override {
    sounds.push_back("rest " + std::to_string(duration_ticks));
    clockSeconds += duration_ticks / kTicksPerSecond;
  }
  void click() override { sounds.push_back("click"); }
  void bell() override { sounds.push_back("bell"); }
  void paletteSetApplied(int set) override { paletteSets.push_back(set); }

  double clockSeconds = 43200;
  double idleStepSeconds = 1.0 / kTicksPerSecond;
  int idlePolls = 0;
  std::vector<double> idleWithinSeconds;  // per idleWithin, the seconds the game gave
  double waitedSeconds = 0;
  std::vector<std::string> sounds;
  std::vector<int> paletteSets;
  // Runs at every idle poll: a test may press keys here.
  std::function<void()> onIdle;

 private:
  Display* display_ = nullptr;
};

// The characters of one row of the screen now written (blanks for empty cells), without the
// blanks at its end.
inline std::string rowText(const Display& d, int row) {
  const Page& p = d.page(d.mode() == Mode::Text ? -1 : d.writtenPage());
  std::string s;
  for (int c = 1; c <= p.cols; ++c) {
    const std::uint8_t ch = p.cell(row, c).ch;
    s += ch == 0 ? ' ' : static_cast<char>(ch);
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A Display of one edition over a TestBackend.
struct TestDisplay {
  explicit TestDisplay(const ScreenShape& screen) : display(screen, backend) {}
  TestBackend backend;
  Display display;
};

}  // namespace sw::test

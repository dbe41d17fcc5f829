#pragma once
// SPDX-License-Identifier: MIT
// The headless back end: an in-memory screen (the Display itself), a virtual clock and a sound
// log. Whoever drives the game decides at each idle point whether the game goes on.

#include <cstdint>
#include <string>
#include <vector>

#include "console/backend.h"

namespace sw {

class HeadlessBackend : public Backend {
 public:
  // What the back end asks of whoever drives the game.
  class Driver {
   public:
    virtual ~Driver() = default;
    // The game polled an empty key queue, the clock having moved `elapsed_s` seconds since the
    // start. True: the clock moves on by one tick and the game polls again (time is being let
    // pass); false: the game may go on now (keys may have been queued meanwhile). Throws
    // GameStopped when the session ends.
    virtual bool idle(double elapsed_s) = 0;
    // A waiting point or a busy operation: throws GameStopped when the session has ended.
    virtual void checkpoint() = 0;
  };

  HeadlessBackend(double start_time_of_day, Driver& driver);

  void attach(Display& display) override { display_ = &display; }
  double timeOfDay() override { return clock_s_; }
  void idle() override;
  void wait(double seconds, bool until_key) override;
  void tone(double frequency_hz, double duration_ticks) override;
  void rest(double duration_ticks) override;
  void click() override;
  void bell() override;
  void paletteSetApplied(int set) override;
  void checkpoint() override { driver_.checkpoint(); }

  // ---- For the driving side, while the game waits ----
  std::vector<std::string> takeSounds();  // "tone 523 6", "rest 1", "click", "bell"
  std::vector<int> takePaletteSets();
  double now() const { return clock_s_; }  // virtual time of day

 private:
  void advanceClock(double seconds);

  Driver& driver_;
  Display* display_ = nullptr;
  double clock_s_ = 0;    // virtual time of day, 0 to 86400
  double elapsed_s_ = 0;  // since the start, not wrapped
  std::vector<std::string> sounds_;
  std::vector<int> palette_sets_;
};

}  // namespace sw

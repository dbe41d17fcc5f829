#pragma once
// The headless back end: an in-memory screen (the Display itself), a virtual clock, a sound
// log and the idle handshake with whoever drives the game (the driver, or a test).

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "console/backend.h"

namespace sw {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(double start_time_of_day);

  void attach(Display& display) override { display_ = &display; }
  double timeOfDay() override;
  void idle() override;
  void wait(double seconds, bool until_key) override;
  void tone(double frequency_hz, double duration_ticks) override;
  void rest(double duration_ticks) override;
  void click() override;
  void bell() override;
  void paletteSetApplied(int set) override;
  void checkpoint() override;

  // ---- The driving side (any thread) ----
  // Lets the game run (on its own thread) until it is idle again; `advance_to` > 0 moves the
  // virtual clock on by a tick at each empty poll until that many seconds have passed.
  // Returns false when the game did not become idle within `real_timeout_s`.
  enum class Outcome { Idle, Ended, Busy };
  Outcome resume(double advance_seconds, double real_timeout_s);
  // The game thread calls these when the game starts and ends.
  void gameEnded();
  // Ends the session: the game throws GameStopped at its next waiting point.
  void stop();
  bool stopped() const;

  std::vector<std::string> takeSounds();  // "tone 523 6", "rest 1", "click", "bell"
  std::vector<int> takePaletteSets();
  double now() const;  // virtual time of day

 private:
  void advanceClock(double seconds);

  Display* display_ = nullptr;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  double clock_s_;           // virtual time of day, 0 to 86400
  double advance_left_s_ = 0;
  bool running_ = false;     // the game may run
  bool ended_ = false;
  bool stop_ = false;
  std::vector<std::string> sounds_;
  std::vector<int> palette_sets_;
};

}  // namespace sw

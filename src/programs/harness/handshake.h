#pragma once
// SPDX-License-Identifier: MIT
// Where the game's own thread meets the thread that drives it (the driver, or a test): the
// game runs only from a resume to its next idle point (a poll of an empty key queue), so the
// driving side reads and changes the game's screen, keys, clock and sounds only while the game
// waits here. This is the one place that knows the game runs on a thread of its own.

#include <condition_variable>
#include <mutex>

#include "console/headless/headless_backend.h"

namespace sw {

class Handshake : public HeadlessBackend::Driver {
 public:
  // ---- The driving side ----
  enum class Outcome { Idle, Ended, Busy };
  // Lets the game run until it is idle again; with `advance_seconds` > 0, the clock moves on
  // by a tick at each empty poll until that many seconds have passed. Busy when the game did
  // not become idle or end within `real_timeout_s`.
  Outcome resume(double advance_seconds, double real_timeout_s);
  // Ends the session: the game throws GameStopped at its next waiting point.
  void stop();
  bool stopped() const;

  // ---- The game's thread ----
  bool idle(double elapsed_s) override;
  void checkpoint() override;  // also the gate before the game's first step
  void gameEnded();

 private:
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  double elapsed_s_ = 0;  // of the game's clock, at its last idle point
  double target_s_ = 0;   // the elapsed time an advance lets pass
  bool running_ = false;  // the game may run
  bool ended_ = false;
  bool stop_ = false;
};

}  // namespace sw

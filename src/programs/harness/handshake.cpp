// SPDX-License-Identifier: MIT
#include "programs/harness/handshake.h"

#include <chrono>

namespace sw {

namespace {

// What is left of an advance below this is rounding, not time still to pass.
constexpr double kAdvanceSlackSeconds = 1e-9;

}  // namespace

// Called on the game's thread. True means an advance still has time to pass; otherwise the game is
// parked here until the next resume, and false is returned once that lets it go on.
bool Handshake::idle(double elapsed_s) {
  std::unique_lock lock(mutex_);
  cv_.wait(lock, [this] { return running_ || stop_; });
  if (stop_) throw GameStopped{};
  elapsed_s_ = elapsed_s;
  // With the last idle point at 10 s, resume(2) sets the target to 12, so polls return true until
  // the clock is within the slack of 12.
  if (target_s_ - elapsed_s_ > kAdvanceSlackSeconds) return true;
  running_ = false;
  cv_.notify_all();
  cv_.wait(lock, [this] { return running_ || stop_; });
  if (stop_) throw GameStopped{};
  return false;
}

void Handshake::checkpoint() {
  std::unique_lock lock(mutex_);
  cv_.wait(lock, [this] { return running_ || stop_; });
  if (stop_) throw GameStopped{};
}

Handshake::Outcome Handshake::resume(double advance_seconds, double real_timeout_s) {
  std::unique_lock lock(mutex_);
  // Checked before anything is woken, because after the end no thread is left to clear running_.
  if (ended_) return Outcome::Ended;
  if (!stop_) {
    target_s_ = elapsed_s_ + (advance_seconds > 0 ? advance_seconds : 0);
    running_ = true;
    cv_.notify_all();
  }
  // A stopped session only waits for the game thread to finish.
  const bool settled = cv_.wait_for(lock, std::chrono::duration<double>(real_timeout_s),
                                    [this] { return ended_ || (!stop_ && !running_); });
  if (!settled) return Outcome::Busy;
  return ended_ ? Outcome::Ended : Outcome::Idle;
}

void Handshake::gameEnded() {
  const std::lock_guard lock(mutex_);
  ended_ = true;
  running_ = false;
  cv_.notify_all();
}

void Handshake::stop() {
  const std::lock_guard lock(mutex_);
  // Never cleared again: the waits in idle and checkpoint test it first on waking, so the game
  // unwinds by GameStopped instead of going on.
  stop_ = true;
  cv_.notify_all();
}

bool Handshake::stopped() const {
  const std::lock_guard lock(mutex_);
  return stop_;
}

}  // namespace sw

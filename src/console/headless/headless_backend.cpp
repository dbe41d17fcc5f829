#include "console/headless/headless_backend.h"

#include <chrono>

#include "console/display.h"
#include "console/screen_shape.h"
#include "console/headless/decimal_text.h"

namespace sw {

namespace {

constexpr double kSecondsPerDay = 86400;
constexpr double kTickSeconds = 1.0 / kTicksPerSecond;
// What is left of an advance below this is rounding, not time still to pass.
constexpr double kAdvanceSlackSeconds = 1e-9;

}  // namespace

HeadlessBackend::HeadlessBackend(double start_time_of_day) : clock_s_(start_time_of_day) {}

double HeadlessBackend::timeOfDay() {
  const std::lock_guard lock(mutex_);
  return clock_s_;
}

double HeadlessBackend::now() const {
  const std::lock_guard lock(mutex_);
  return clock_s_;
}

void HeadlessBackend::advanceClock(double seconds) {
  if (!(seconds > 0)) return;
  clock_s_ += seconds;
  while (clock_s_ >= kSecondsPerDay) clock_s_ -= kSecondsPerDay;
  if (advance_left_s_ > 0) advance_left_s_ -= seconds;
}

void HeadlessBackend::idle() {
  std::unique_lock lock(mutex_);
  cv_.wait(lock, [this] { return running_ || stop_; });
  if (stop_) throw GameStopped{};
  if (advance_left_s_ > kAdvanceSlackSeconds) {
    advanceClock(kTickSeconds);
    return;
  }
  running_ = false;
  cv_.notify_all();
  cv_.wait(lock, [this] { return running_ || stop_; });
  if (stop_) throw GameStopped{};
}

void HeadlessBackend::wait(double seconds, bool until_key) {
  const std::lock_guard lock(mutex_);
  if (stop_) throw GameStopped{};
  // No key can arrive while the game runs, so a pause either ends at once or lasts.
  if (until_key && display_ != nullptr && display_->keyQueued()) return;
  advanceClock(seconds);
}

void HeadlessBackend::tone(double frequency_hz, double duration_ticks) {
  const std::lock_guard lock(mutex_);
  if (stop_) throw GameStopped{};
  sounds_.push_back("tone " + decimalText(frequency_hz) + " " + decimalText(duration_ticks));
  advanceClock(duration_ticks / kTicksPerSecond);
}

void HeadlessBackend::rest(double duration_ticks) {
  const std::lock_guard lock(mutex_);
  if (stop_) throw GameStopped{};
  sounds_.push_back("rest " + decimalText(duration_ticks));
  advanceClock(duration_ticks / kTicksPerSecond);
}

void HeadlessBackend::click() {
  const std::lock_guard lock(mutex_);
  if (stop_) throw GameStopped{};
  sounds_.emplace_back("click");
}

void HeadlessBackend::bell() {
  const std::lock_guard lock(mutex_);
  if (stop_) throw GameStopped{};
  sounds_.emplace_back("bell");
}

void HeadlessBackend::paletteSetApplied(int set) {
  const std::lock_guard lock(mutex_);
  palette_sets_.push_back(set);
}

void HeadlessBackend::checkpoint() {
  std::unique_lock lock(mutex_);
  // Also the gate a game thread passes before its first step: it runs only once resumed.
  cv_.wait(lock, [this] { return running_ || stop_; });
  if (stop_) throw GameStopped{};
}

HeadlessBackend::Outcome HeadlessBackend::resume(double advance_seconds, double real_timeout_s) {
  std::unique_lock lock(mutex_);
  if (ended_) return Outcome::Ended;
  if (!stop_) {
    advance_left_s_ = advance_seconds > 0 ? advance_seconds : 0;
    running_ = true;
    cv_.notify_all();
  }
  // A stopped session only waits for the game thread to finish.
  const bool settled =
      cv_.wait_for(lock, std::chrono::duration<double>(real_timeout_s),
                   [this] { return ended_ || (!stop_ && !running_); });
  if (!settled) return Outcome::Busy;
  return ended_ ? Outcome::Ended : Outcome::Idle;
}

void HeadlessBackend::gameEnded() {
  const std::lock_guard lock(mutex_);
  ended_ = true;
  running_ = false;
  cv_.notify_all();
}

void HeadlessBackend::stop() {
  const std::lock_guard lock(mutex_);
  stop_ = true;
  cv_.notify_all();
}

bool HeadlessBackend::stopped() const {
  const std::lock_guard lock(mutex_);
  return stop_;
}

std::vector<std::string> HeadlessBackend::takeSounds() {
  const std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  out.swap(sounds_);
  return out;
}

std::vector<int> HeadlessBackend::takePaletteSets() {
  const std::lock_guard lock(mutex_);
  std::vector<int> out;
  out.swap(palette_sets_);
  return out;
}

}  // namespace sw

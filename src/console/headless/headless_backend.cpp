// SPDX-License-Identifier: MIT
#include "console/headless/headless_backend.h"

#include "console/display.h"
#include "console/headless/decimal_text.h"
#include "console/screen_shape.h"

namespace sw {

namespace {

// Time here is simulated: the clock moves only when a poll, a pause or a sound advances it, never
// by itself. Pauses and sounds pass the driver's checkpoint first, which may throw, so a stopped
// session neither logs nor advances. Sounds and palette sets pile up until the driving side takes
// them.
constexpr double kSecondsPerDay = 86400;
constexpr double kTickSeconds = 1.0 / kTicksPerSecond;

}  // namespace

HeadlessBackend::HeadlessBackend(double start_time_of_day, Driver& driver)
    : driver_(driver), clock_s_(start_time_of_day) {}

void HeadlessBackend::advanceClock(double seconds) {
  // Written as a negation so that NaN is turned away too; it would stay in both clocks for good.
  if (!(seconds > 0)) return;
  // The time of day wraps at midnight: 86399.5 plus 1 second ends as 0.5.
  clock_s_ += seconds;
  while (clock_s_ >= kSecondsPerDay) clock_s_ -= kSecondsPerDay;
  elapsed_s_ += seconds;
}

void HeadlessBackend::idle() {
  if (driver_.idle(elapsed_s_)) advanceClock(kTickSeconds);
}

void HeadlessBackend::wait(double seconds, bool until_key) {
  driver_.checkpoint();
  // No key can arrive while the game runs, so a pause either ends at once or lasts.
  if (until_key && display_ != nullptr && display_->keyQueued()) return;
  advanceClock(seconds);
}

void HeadlessBackend::tone(double frequency_hz, double duration_ticks) {
  driver_.checkpoint();
  sounds_.push_back("tone " + decimalText(frequency_hz) + " " + decimalText(duration_ticks));
  // Ticks become seconds: 6 ticks advance the clock by about 0.33.
  advanceClock(duration_ticks / kTicksPerSecond);
}

void HeadlessBackend::rest(double duration_ticks) {
  driver_.checkpoint();
  sounds_.push_back("rest " + decimalText(duration_ticks));
  advanceClock(duration_ticks / kTicksPerSecond);
}

void HeadlessBackend::click() {
  driver_.checkpoint();
  sounds_.emplace_back("click");
}

void HeadlessBackend::bell() {
  driver_.checkpoint();
  sounds_.emplace_back("bell");
}

void HeadlessBackend::paletteSetApplied(int set) { palette_sets_.push_back(set); }

std::vector<std::string> HeadlessBackend::takeSounds() {
  std::vector<std::string> out;
  // The swap empties the log, so each entry is handed out once.
  out.swap(sounds_);
  return out;
}

std::vector<int> HeadlessBackend::takePaletteSets() {
  std::vector<int> out;
  out.swap(palette_sets_);
  return out;
}

}  // namespace sw

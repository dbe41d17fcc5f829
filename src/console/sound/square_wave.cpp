// SPDX-License-Identifier: MIT
// The tone generator's waveform.
#include "console/sound/square_wave.h"

#include <algorithm>
#include <cmath>

namespace sw {

SquareWave::SquareWave(int sample_rate_hz) : sample_rate_hz_(std::max(1, sample_rate_hz)) {
  setVolume(100);
}

double SquareWave::volumeGain(int percent) {
  return std::pow(std::clamp(percent, 0, 100) / 100.0, 1 / 0.6);
}

void SquareWave::setVolume(int percent) {
  peak_ = kLevel * volumeGain(percent);
  const double ramp_samples = std::max(1.0, kRampSeconds * sample_rate_hz_);
  ramp_step_ = std::max(2 * peak_ / ramp_samples, 1e-9);
}

bool SquareWave::audible(double frequency_hz) {
  // 32767 Hz is how the game asks for silence; it is above kHighestHz like every inaudible tone.
  return std::isfinite(frequency_hz) && frequency_hz > 0 && frequency_hz < kHighestHz;
}

std::size_t SquareWave::sampleCount(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  const double exact = seconds * sample_rate_hz_ + carry_samples_;
  const double whole = std::floor(exact);
  carry_samples_ = exact - whole;
  return static_cast<std::size_t>(whole);
}

void SquareWave::step(double target, std::vector<std::int16_t>& out) {
  level_ = target > level_ ? std::min(target, level_ + ramp_step_) : std::max(target, level_ - ramp_step_);
  out.push_back(static_cast<std::int16_t>(std::lround(level_)));
}

void SquareWave::settle(std::vector<std::int16_t>& out) {
  while (level_ != 0) step(0, out);
}

void SquareWave::tone(double frequency_hz, double seconds, std::vector<std::int16_t>& out) {
  if (!audible(frequency_hz)) {
    silence(seconds, out);
    return;
  }
  const std::size_t count = sampleCount(seconds);
  // Half a cycle high, half low; the phase runs in cycles with a fractional step. The last
  // few samples swing back to rest, so the tone ends at rest on its very last sample and
  // the next sound starts exactly where it should.
  const double phase_step = frequency_hz / sample_rate_hz_;
  const auto settling = static_cast<std::size_t>(std::ceil(peak_ / ramp_step_));
  double phase = 0;
  out.reserve(out.size() + count);
  for (std::size_t i = 0; i < count; ++i) {
    const bool ending = count - i <= settling;
    step(ending ? 0 : phase < 0.5 ? peak_ : -peak_, out);
    phase += phase_step;
    phase -= std::floor(phase);
  }
}

void SquareWave::silence(double seconds, std::vector<std::int16_t>& out) {
  const std::size_t count = sampleCount(seconds);
  out.reserve(out.size() + count);
  for (std::size_t i = 0; i < count; ++i) step(0, out);
}

void SquareWave::click(std::vector<std::int16_t>& out) {
  const auto half = std::max<std::size_t>(1, static_cast<std::size_t>(kClickSeconds * sample_rate_hz_));
  for (std::size_t i = 0; i < half; ++i) step(peak_, out);
  settle(out);
}

}  // namespace sw

#pragma once
// SPDX-License-Identifier: MIT
// The tone generator's waveform: a square wave like a PC speaker's, made from a phase
// accumulator with fractional steps (so high notes stay in tune), its edges softened by a
// short ramp (so they do not crackle), at a comfortable level.

#include <cstdint>
#include <vector>

namespace sw {

class SquareWave {
 public:
  explicit SquareWave(int sample_rate_hz);

  int sampleRate() const { return sample_rate_hz_; }

  // Appends `seconds` of a tone; 0 Hz, the silent 32767 Hz and anything too high to hear
  // (or to sample) give silence. Each sound ends back at rest, so a gap after it is silent.
  void tone(double frequency_hz, double seconds, std::vector<std::int16_t>& out);
  void silence(double seconds, std::vector<std::int16_t>& out);
  // A short tick: one swing out and back.
  void click(std::vector<std::int16_t>& out);

  static bool audible(double frequency_hz);

  // The player's volume, 0 to 100 (100 is the level above). Loudness grows with the amplitude
  // to the power 0.6, so the amplitude goes as the volume to the power 1/0.6: 50 sounds half
  // as loud as 100.
  void setVolume(int percent);
  static double volumeGain(int percent);

  static constexpr double kLevel = 0.2 * 32767;        // well below full scale
  static constexpr double kRampSeconds = 0.07e-3;      // a full swing takes this long
  static constexpr double kHighestHz = 20000;          // above it the speaker is silent
  static constexpr double kClickSeconds = 0.6e-3;

 private:
  // The number of samples `seconds` make, carrying the fractions from call to call so a long
  // run of notes does not drift.
  std::size_t sampleCount(double seconds);
  // Moves the level toward `target` by at most one ramp step and appends it.
  void step(double target, std::vector<std::int16_t>& out);
  void settle(std::vector<std::int16_t>& out);

  int sample_rate_hz_ = 44100;
  double ramp_step_ = 0;      // level change per sample
  double level_ = 0;          // the output now
  double carry_samples_ = 0;  // the fraction of a sample owed from earlier calls
  double peak_ = kLevel;      // kLevel at the player's volume
};

}  // namespace sw

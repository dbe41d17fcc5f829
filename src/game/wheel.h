#pragma once
// SPDX-License-Identifier: MIT
// The prize wheel: 24 slots a round, drawn once per set-up, turned by palette rotation.

#include <array>
#include <cstdint>
#include <string>

#include "edition/edition.h"

namespace sw {

class Display;

// Slot value codes.
namespace slot {
inline constexpr std::int16_t Bankrupt = -1, LoseTurn = 0, FreeSpin = 1;
}

inline constexpr int kWheelSlots = 24;
// The pace of one step of a spin: the same for every step.
inline constexpr double kSpinStepSeconds = 0.065;
// With calmer colours, the steps between two colour changes of a spin: the fewest that
// keep the changes at least a third of a second apart.
inline constexpr int kCalmSpinSteps = static_cast<int>(1.0 / 3 / kSpinStepSeconds) + 1;
static_assert(kCalmSpinSteps * kSpinStepSeconds >= 1.0 / 3 && (kCalmSpinSteps - 1) * kSpinStepSeconds < 1.0 / 3);

class Wheel {
 public:
  Wheel(Display& display, const Edition& edition);

  // The value of slot 1 to 24 in round 1 to 5.
  static std::int16_t slotValue(int round, int slot);
  // The 10-character hub text of a value code in the edition's hub format.
  std::string hubText(std::int16_t value) const;

  // The edition's wheel drawing: the play area, the background sections and the wheel (with
  // the graphics screen cleared and palette set 1 in force).
  void draw();
  // One spin for the round; returns the landed value code.
  std::int16_t spin(int round, bool sound_on);
  // Calmer colours: a spin shows its colour steps at most three times a second (every
  // kCalmSpinSteps-th step, ending on the last), with its clicks, pace and result unchanged.
  void setReduceFlashing(bool on) { reduce_flashing_ = on; }

  std::int16_t position() const { return position_; }
  void setPosition(std::int16_t position) { position_ = position; }
  // The step count for a draw of `random` (18 to 30, halves to even).
  static int stepsFor(double u);

 private:
  Display& display_;
  const Edition& edition_;
  std::int16_t position_ = 0;
  bool reduce_flashing_ = false;
};

}  // namespace sw

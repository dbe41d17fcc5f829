#pragma once
// SPDX-License-Identifier: MIT
// The time of day as the PC's clock keeps it: a count of clock ticks since midnight, so the
// value read moves on 18.2 times a second and stands still in between.

#include <cmath>

#include "console/screen_shape.h"

namespace sw {

// The time of day `seconds` (0 to below 86400) rounded down to its last clock tick. A
// rounding error of the product just below a whole tick counts as that tick.
inline double tickedTimeOfDay(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  const double ticks = std::floor(seconds * kTicksPerSecond + 1e-6);
  return ticks / kTicksPerSecond;
}

}  // namespace sw

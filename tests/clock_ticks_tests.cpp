// SPDX-License-Identifier: MIT
// The time of day in clock ticks, as the window programs read it.
#include <gtest/gtest.h>

#include <cmath>

#include "console/clock_ticks.h"

namespace sw {
namespace {

TEST(ClockTicks, TheTimeOfDayStandsStillBetweenTicks) {
  const double tick = 1 / kTicksPerSecond;
  struct Case {
    double seconds;
    double ticks;  // the whole ticks the time of day must show
  };
  const Case cases[] = {
      {0, 0},
      {tick * 0.999, 0},
      {tick, 1},              // the product lands a hair below a whole tick
      {tick * 1.5, 1},
      {1.0, 18},              // 18.2 ticks in a second: the 19th comes later
      {15.0, 273},            // the letter prompt's limit falls on a tick
      {43200.01, 786240},     // noon
      {86399.999, 1572479},   // the last tick of the day, never a whole day
      {-3, 0},
      {NAN, 0},
  };
  for (const Case& c : cases) {
    const double shown = tickedTimeOfDay(c.seconds);
    EXPECT_NEAR(shown * kTicksPerSecond, c.ticks, 1e-6) << c.seconds << " s";
    EXPECT_LE(shown, std::isfinite(c.seconds) ? std::max(c.seconds, 0.0) + 1e-9 : 0) << c.seconds << " s";
  }
}

}  // namespace
}  // namespace sw

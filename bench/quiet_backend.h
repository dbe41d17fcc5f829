#pragma once
// SPDX-License-Identifier: MIT
// A back end for benchmarks: no window, no sound, a clock that stands still and waits that
// return at once, so only the console model's own work is measured.

#include "console/backend.h"
#include "console/display.h"

namespace sw::bench {

class QuietBackend : public Backend {
 public:
  void attach(Display&) override {}
  double timeOfDay() override { return 43200; }
  void idle() override {}
  void wait(double, bool) override {}
  void tone(double, double) override {}
  void rest(double) override {}
  void click() override {}
  void bell() override {}
};

}  // namespace sw::bench

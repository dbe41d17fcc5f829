#pragma once
// SPDX-License-Identifier: MIT
// The back end that does nothing: no screen shown, no sound, a clock that stands still and
// waits that return at once. For drawing without showing anything (the window's icon), for
// measuring the console model alone, and as the base of the tests' back ends, which each
// override only what they record or script.

#include "console/backend.h"

namespace sw {

class NullBackend : public Backend {
 public:
  explicit NullBackend(double time_of_day = 43200) : time_of_day_(time_of_day) {}

  void attach(Display&) override {}
  double timeOfDay() override { return time_of_day_; }
  void idle() override {}
  void wait(double, bool) override {}
  void tone(double, double) override {}
  void rest(double) override {}
  void click() override {}
  void bell() override {}

 private:
  double time_of_day_;
};

}  // namespace sw

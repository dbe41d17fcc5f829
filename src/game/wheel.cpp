// SPDX-License-Identifier: MIT
// The prize wheel: slot values, hub texts, the drawing of the edition's wheel and the spin.
#include "game/wheel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "console/display.h"
#include "game/kept_drawing.h"

namespace sw {
namespace {

constexpr int kRounds = 5;

constexpr std::array<std::array<std::int16_t, kWheelSlots>, kRounds> kSlotTable{{
    {-1, 750, 800, 300, 200, 100, 500, 400, 300, 200, 1, 700,
     200, 150, 450, 0, 200, 400, 250, 150, 400, 600, 250, 350},
    {-1, 750, 800, 300, 200, 2500, 500, 400, 300, 200, 1, 700,
     200, 150, 450, 0, 200, 400, 250, 150, 400, 600, 250, 350},
    {-1, 250, 400, 500, 0, 800, 150, 450, 700, 300, 600, 1000,
     200, 600, -1, 500, 200, 550, 400, 200, 900, 250, 3500, 900},
    {-1, 700, 500, 800, 300, 5000, 500, 250, 350, 0, 200, 600,
     -1, 500, 200, 550, 400, 200, 900, 250, 300, 900, 350, 1500},
    {-1, 700, 500, 800, 300, 5000, 500, 250, 350, 0, 200, 600,
     -1, 500, 200, 550, 400, 200, 900, 200, 300, 900, 350, 1500},
}};

// The position moves on by a spin's steps, modulo 12, at every non-dollar slot shown.
constexpr int kPositionModulus = 12;
constexpr int kMinSteps = 18;
constexpr int kStepRange = 12;

// The five wheel colours turn by palette sets 1 to 5.
constexpr int kWheelColours = 5;

}  // namespace

Wheel::Wheel(Display& display, const Edition& edition) : display_(display), edition_(edition) {}



std::int16_t Wheel::slotValue(int round, int slot) {
  if (round < 1 || round > kRounds || slot < 1 || slot > kWheelSlots)
    throw std::out_of_range("wheel slot " + std::to_string(slot) + " of round " +
                            std::to_string(round) + " does not exist");
  return kSlotTable[static_cast<std::size_t>(round - 1)][static_cast<std::size_t>(slot - 1)];
}

std::string Wheel::hubText(std::int16_t value) const {
  switch (value) {
    case slot::Bankrupt: return " BANKRUPT ";
    case slot::LoseTurn: return " LOSE TURN";
    case slot::FreeSpin: return " FREE SPIN";
    default: break;
  }
  return formatUsing(edition_.hubFormat, value);
}

int Wheel::stepsFor(double u) {
  // u comes from random() in [0, 1); anything else is held to the same range of steps.
  const double x = std::clamp(u, 0.0, 1.0) * kStepRange;
  double whole = std::floor(x);
  const double rest = x - whole;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return kMinSteps + static_cast<int>(whole);
}

std::int16_t Wheel::spin(int round, bool sound_on) {
  // Refused before anything moves, so a bad call leaves the screen and the position as they were.
  slotValue(round, 1);
  if (position_ < 0)
    throw std::out_of_range("wheel position " + std::to_string(position_) + " is below 0");
  const int steps = stepsFor(display_.random());
  const int first = position_;
  const int last = first + steps;
  std::int16_t value = 0;
  for (int i = first; i <= last; ++i) {
    // Calmer, the colours change on the steps counted back from the last by whole calm
    // intervals, none in the first steps: so the wheel stops in its true colours, and the
    // first change of a spin comes a whole interval after the last of the spin before.
    const bool colour_shown =
        !reduce_flashing_ || ((last - i) % kCalmSpinSteps == 0 && i - first >= kCalmSpinSteps - 1);
    if (colour_shown) display_.setPaletteSet(i % kWheelColours + 1);
    value = slotValue(round, i % kWheelSlots + 1);
    display_.locate(edition_.hubAt.row, edition_.hubAt.col);
    if (sound_on) display_.click();
    display_.print(hubText(value), false);
    if (value <= slot::FreeSpin)
      position_ = static_cast<std::int16_t>((position_ + steps) % kPositionModulus);
    // The same pace for every step, after it, so the clock moves by one pace per step.
    display_.pace(kSpinStepSeconds);
  }
  return value;
}

void Wheel::draw() { runDrawingKept(display_, edition_.wheelDrawing); }

}  // namespace sw

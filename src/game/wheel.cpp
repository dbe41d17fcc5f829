// The prize wheel: slot values, hub texts, the drawing of the edition's wheel and the spin.
#include "game/wheel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <variant>

#include "console/display.h"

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

// The five wheel colours are attributes 3 to 7.
constexpr int kFirstWedgeAttr = 3;
constexpr int kWheelColours = 5;

// A composed drawing string: a stored prefix, the decimal text of a number, a stored suffix.
std::string composed(const char* prefix, int number, const std::string& suffix) {
  return prefix + std::to_string(number) + suffix;
}

// The 24 spokes (25 passes: 0 and 360 degrees coincide) and the wedges between them, each
// coloured from a point inside it with the next of the five wheel attributes.
void drawSpokesAndWedges(Display& display, const drawstep::SpokesAndWedges& s) {
  const int cx = s.centre.x;
  const int cy = s.centre.y;
  for (int angle = 0; angle <= 360; angle += 15) {
    display.placePen(cx, cy);
    display.draw("C2");
    display.draw(composed("TA=", angle, s.spoke));
  }
  for (int k = 0; k < kWheelSlots; ++k) {
    display.placePen(cx, cy);
    display.draw(composed("TA", 7 + 15 * k, s.intoWedge));
    display.draw(composed("P", kFirstWedgeAttr + k % kWheelColours, ",2"));
  }
}

// Each step as its one call of the console layer.
struct StepRunner {
  Display& d;
  void operator()(const drawstep::FillBox& s) const { d.fillBox(s.box.x1, s.box.y1, s.box.x2, s.box.y2, s.attr); }
  void operator()(const drawstep::Colour& s) const { d.setColor(s.fg, s.bg); }
  void operator()(const drawstep::PenAt& s) const { d.placePen(s.at.x, s.at.y); }
  void operator()(const drawstep::Commands& s) const { d.draw(s.commands); }
  void operator()(const drawstep::Circle& s) const {
    d.circle(s.centre.x, s.centre.y, s.radius, s.attr, s.startRad, s.endRad);
  }
  void operator()(const drawstep::Paint& s) const { d.paint(s.at.x, s.at.y, s.fill, s.border); }
  void operator()(const drawstep::SpokesAndWedges& s) const { drawSpokesAndWedges(d, s); }
};

}  // namespace

Wheel::Wheel(Display& display, const Edition& edition) : display_(display), edition_(edition) {}

void runDrawing(Display& display, const Drawing& drawing) {
  for (const DrawStep& step : drawing) std::visit(StepRunner{display}, step);
}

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
    display_.setPaletteSet(i % kWheelColours + 1);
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

void Wheel::draw() { runDrawing(display_, edition_.wheelDrawing); }

}  // namespace sw

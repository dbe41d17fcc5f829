// The prize wheel: slot values, hub texts, the drawing of both builds' wheels and the spin.
#include "game/wheel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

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

// The five wheel colours are attributes 3 to 7; the lines and the hub are 2.
constexpr int kLineAttr = 2;
constexpr int kFirstWedgeAttr = 3;
constexpr int kWheelColours = 5;

bool isTwoPageBuild(const Display& display) { return display.profile().pages == 2; }

// A composed drawing string: a stored prefix, the decimal text of a number, a stored suffix.
std::string composed(const char* prefix, int number, const char* suffix) {
  return prefix + std::to_string(number) + suffix;
}

// The 24 spokes (25 passes: 0 and 360 degrees coincide) and the wedges between them, each
// coloured from a point inside it with the next of the five wheel attributes.
void drawSpokesAndWedges(Display& display, int cx, int cy, const char* spoke, const char* into_wedge) {
  for (int angle = 0; angle <= 360; angle += 15) {
    display.placePen(cx, cy);
    display.draw("C2");
    display.draw(composed("TA=", angle, spoke));
  }
  for (int k = 0; k < kWheelSlots; ++k) {
    display.placePen(cx, cy);
    display.draw(composed("TA", 7 + 15 * k, into_wedge));
    display.draw(composed("P", kFirstWedgeAttr + k % kWheelColours, ",2"));
  }
}

}  // namespace

Wheel::Wheel(Display& display) : display_(display) {}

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
  return formatUsing(isTwoPageBuild(display_) ? " $$#####  " : "  $#####  ", value);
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
  const DisplayProfile& profile = display_.profile();
  std::int16_t value = 0;
  for (int i = first; i <= last; ++i) {
    display_.setPaletteSet(i % kWheelColours + 1);
    value = slotValue(round, i % kWheelSlots + 1);
    display_.locate(profile.hub_row, profile.hub_col);
    if (sound_on) display_.click();
    display_.print(hubText(value), false);
    if (value <= slot::FreeSpin)
      position_ = static_cast<std::int16_t>((position_ + steps) % kPositionModulus);
    // The same pace for every step, after it, so the clock moves by one pace per step.
    display_.pace(kSpinStepSeconds);
  }
  return value;
}

void Wheel::draw() {
  const int cx = display_.profile().wheel_centre_x;
  const int cy = display_.profile().wheel_centre_y;

  if (!isTwoPageBuild(display_)) {
    display_.fillBox(0, 0, 640, 366, kLineAttr);  // the play area, text rows 1 to 23

    // Three fans from the wheel up to the top edge, each outlined and filled in its colour.
    display_.setColor(8);
    display_.placePen(cx, cy);
    display_.draw(composed("TA =", -60, "U275"));
    display_.draw(composed("TA =", 0, "U75"));
    display_.draw(composed("TA =", 90, "U115"));
    display_.placePen(cx, cy);
    display_.draw(composed("TA =", -30, "U244"));
    display_.circle(cx, cy, 144, 8);
    display_.paint(500, 30, 8, 8);

    display_.setColor(13);
    display_.placePen(cx, cy);
    display_.draw(composed("TA =", -30, "U244"));
    display_.draw(composed("TA =", 90, "U244"));
    display_.draw(composed("TA =", 210, "U244"));
    display_.circle(cx, cy, 144, 13);
    display_.paint(320, 30, 13, 13);

    display_.setColor(11);
    display_.placePen(cx, cy);
    display_.draw(composed("TA =", 60, "U275"));
    display_.draw(composed("TA =", 0, "U75"));
    display_.draw(composed("TA =", -90, "U124"));
    display_.placePen(cx, cy);
    display_.draw(composed("TA =", 30, "U244"));
    display_.circle(cx, cy, 144, 11);
    display_.paint(150, 30, 11, 11);

    // The body: a black disc (which wipes the fan lines inside it), rim, rings and hub.
    display_.circle(cx, cy, 140, 3);
    display_.paint(cx, cy, 1, 3);
    display_.circle(cx, cy, 140, 2);
    display_.circle(cx, cy, 56, 2);
    display_.circle(cx, cy, 142, 1);
    display_.circle(cx, cy, 143, 3);
    display_.circle(cx, cy, 144, 1);
    display_.circle(cx, cy, 55, 2);
    display_.paint(cx, cy, 2, 2);
    display_.circle(cx, cy, 55, 0);
    display_.circle(cx, cy, 53, 0);

    drawSpokesAndWedges(display_, cx, cy, "BR56NR85", "BU65");
    return;
  }

  // TURNWORD, on the written page, with colour 2 on background 0 in force.
  display_.circle(cx, cy, 150, 2);
  display_.circle(cx, cy, 56, 2);
  display_.circle(cx, cy, 152, 1);
  display_.circle(cx, cy, 153, 3);
  display_.circle(cx, cy, 154, 1);
  display_.paint(cx, cy);  // the green hub, in the foreground attribute
  display_.draw("C8");
  display_.placePen(1, 1);
  display_.paint(1, 1, 2, 1);  // the play area: everything outside the black ring

  drawSpokesAndWedges(display_, cx, cy, "BR56NR94", "BU45");
  display_.circle(cx, cy, 55, 11);
  display_.setColor(14, 0);

  // The three sections stand on arcs of radius 160, each closed by its own lines.
  display_.circle(cx, cy, 160, 8, 0.5236, 1.2217);
  display_.circle(cx, cy, 160, 13, 1.2217, 1.9199);
  display_.circle(cx, cy, 160, 11, 1.9199, 2.618);

  display_.placePen(cx, cy);
  display_.draw("C8");
  display_.draw(composed("TA =", -60, "BU118 U85"));
  display_.draw("A0");
  display_.draw("U70 L155");
  display_.draw(composed("TA =", 160, "U65"));
  display_.draw("A0");
  display_.draw("BR20");
  display_.draw("P8,8");

  display_.placePen(cx, cy);
  display_.draw("C13");
  display_.draw(composed("TA =", -20, "BU118 U64"));
  display_.draw("A0");
  display_.draw("L170");
  display_.draw(composed("TA =", 200, "U65"));
  display_.draw("BG20 P13,13");

  display_.placePen(cx, cy);
  display_.draw("C11");
  display_.draw(composed("TA =", 60, "BU118 U85"));
  display_.draw("A0");
  display_.draw("U70 R155");
  display_.draw(composed("TA =", -160, "U65"));
  display_.draw("A0");
  display_.draw("BL20 P11,11");
}

void Wheel::drawFrameShapes() {
  display_.placePen(0, 154);
  display_.draw("C2D72R1U72R1D72");
  display_.placePen(0, 293);
  display_.draw("C0");
  display_.draw("r640d60l640u60bf5p0,0");
}

}  // namespace sw

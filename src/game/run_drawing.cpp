// SPDX-License-Identifier: MIT
#include "game/run_drawing.h"

#include <string>
#include <variant>

#include "console/display.h"
#include "game/wheel.h"

namespace sw {
namespace {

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

void runDrawing(Display& display, const Drawing& drawing) {
  for (const DrawStep& step : drawing) std::visit(StepRunner{display}, step);
}

}  // namespace sw

#pragma once
// SPDX-License-Identifier: MIT
// Drawings on the graphics screen as data: each step one call of the console layer. The
// editions' wheels and the board's frame shapes are drawings.

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sw {

struct PixelPoint {
  int x = 0;
  int y = 0;
};

struct Box {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

namespace drawstep {
struct FillBox {  // fillBox
  Box box;
  int attr = 0;
};
struct Colour {  // setColor
  int fg = 7;
  std::optional<int> bg;
};
struct PenAt {  // placePen
  PixelPoint at;
};
struct Commands {  // draw: a drawing command string from the pen's point
  std::string commands;
};
struct Circle {  // circle, or an arc with both angles (radians)
  PixelPoint centre;
  int radius = 0;
  int attr = 0;
  std::optional<double> startRad;
  std::optional<double> endRad;
};
struct Paint {  // paint
  PixelPoint at;
  std::optional<int> fill;
  std::optional<int> border;
};
// The 24 spokes and the wedges between them, each coloured with the next of the five wheel
// attributes: `spoke` draws a spoke from the centre once turned, `intoWedge` moves the pen
// from the centre into a wedge.
struct SpokesAndWedges {
  PixelPoint centre;
  std::string spoke;
  std::string intoWedge;
};
}  // namespace drawstep

using DrawStep = std::variant<drawstep::FillBox, drawstep::Colour, drawstep::PenAt, drawstep::Commands,
                              drawstep::Circle, drawstep::Paint, drawstep::SpokesAndWedges>;
using Drawing = std::vector<DrawStep>;

}  // namespace sw

// SPDX-License-Identifier: MIT
#include "game/wheel_icon.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <variant>

#include "console/display.h"
#include "console/null_backend.h"
#include "game/wheel.h"

namespace sw {
namespace {

// The wheel's rim: the widest full circle of the drawing around the wheel's centre, in pixels
// across (its height follows from the pixel aspect).
int wheelRadius(const Edition& edition) {
  int radius = 0;
  for (const DrawStep& step : edition.wheelDrawing) {
    const auto* circle = std::get_if<drawstep::Circle>(&step);
    if (circle == nullptr || circle->startRad || circle->endRad) continue;
    if (circle->centre.x != edition.wheelCentre.x || circle->centre.y != edition.wheelCentre.y) continue;
    radius = std::max(radius, circle->radius);
  }
  if (radius <= 0) throw std::invalid_argument("the edition's wheel has no rim");
  return radius;
}

}  // namespace

std::vector<std::uint8_t> wheelIcon(const Edition& edition, int size) {
  if (size < 1 || size > 1024) throw std::invalid_argument("icon size out of range");
  NullBackend backend(0);  // drawn once, with no time passing and no sound
  Display display(edition.screen, backend);
  // As the game draws it at the start of a game, on the page that is then shown.
  if (edition.buildsBoardBehindSetUp) {
    display.graphicsMode(1, 1);
    display.setColor(2, 0);
  } else {
    display.graphicsMode();
  }
  display.clear();
  display.setPaletteSet(1);
  Wheel wheel(display, edition);
  wheel.draw();
  std::vector<std::uint8_t> rgb;
  int width = 0, height = 0;
  display.renderRgb(rgb, width, height);

  // The ellipse the wheel fills on the screen's pixels (round on the screen it was made for).
  const double cx = edition.wheelCentre.x + 0.5;
  const double cy = edition.wheelCentre.y + 0.5;
  const double rx = wheelRadius(edition) + 1.0;
  const double ry = rx * edition.screen.pixelAspect;

  // Each icon pixel is the mean of a grid of samples over its square; samples outside the
  // ellipse are transparent, so the edge is smooth at every size.
  const int grid = std::clamp(static_cast<int>(std::ceil(2.0 * rx / size)), 2, 32);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0;
      int inside = 0;
      for (int sy = 0; sy < grid; ++sy) {
        for (int sx = 0; sx < grid; ++sx) {
          const double u = ((x + (sx + 0.5) / grid) / size) * 2.0 - 1.0;  // -1 to 1 across
          const double v = ((y + (sy + 0.5) / grid) / size) * 2.0 - 1.0;
          if (u * u + v * v > 1.0) continue;
          const int px = std::clamp(static_cast<int>(std::floor(cx + u * rx)), 0, width - 1);
          const int py = std::clamp(static_cast<int>(std::floor(cy + v * ry)), 0, height - 1);
          const std::size_t i = (static_cast<std::size_t>(py) * width + px) * 3;
          r += rgb[i];
          g += rgb[i + 1];
          b += rgb[i + 2];
          ++inside;
        }
      }
      std::uint8_t* o = &out[(static_cast<std::size_t>(y) * size + x) * 4];
      if (inside > 0) {
        o[0] = static_cast<std::uint8_t>(std::lround(r / inside));
        o[1] = static_cast<std::uint8_t>(std::lround(g / inside));
        o[2] = static_cast<std::uint8_t>(std::lround(b / inside));
        o[3] = static_cast<std::uint8_t>(std::lround(255.0 * inside / (grid * grid)));
      }
    }
  }
  return out;
}

}  // namespace sw

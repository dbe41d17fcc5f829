// SPDX-License-Identifier: MIT
#include "console/wheel_icon.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "console/backend.h"
#include "console/display.h"
#include "console/wheel.h"

namespace sw {
namespace {

// The wheel is drawn once, with no time passing and no sound.
class StillBackend : public Backend {
 public:
  void attach(Display&) override {}
  double timeOfDay() override { return 0; }
  void idle() override {}
  void wait(double, bool) override {}
  void tone(double, double) override {}
  void rest(double) override {}
  void click() override {}
  void bell() override {}
};

// The outer black ring of each build's wheel, in pixels across (its height follows from the
// pixel aspect).
int wheelRadius(const DisplayProfile& profile) { return profile.height_px >= 480 ? 144 : 154; }

}  // namespace

const DisplayProfile* profileNamed(std::string_view build_name) {
  if (build_name == kSpinwordProfile.name) return &kSpinwordProfile;
  if (build_name == kTurnwordProfile.name) return &kTurnwordProfile;
  return nullptr;
}

std::vector<std::uint8_t> wheelIcon(const DisplayProfile& profile, int size) {
  if (size < 1 || size > 1024) throw std::invalid_argument("icon size out of range");
  StillBackend backend;
  Display display(profile, backend);
  if (profile.pages > 1) {
    display.graphicsMode(1, 1);  // the two-page build draws its wheel in colour 2 on black
    display.setColor(2, 0);
  } else {
    display.graphicsMode();
  }
  display.clear();
  display.setPaletteSet(1);
  Wheel wheel(display);
  wheel.draw();
  std::vector<std::uint8_t> rgb;
  int width = 0, height = 0;
  display.renderRgb(rgb, width, height);

  // The ellipse the wheel fills on the screen's pixels (round on the screen it was made for).
  const double cx = profile.wheel_centre_x + 0.5;
  const double cy = profile.wheel_centre_y + 0.5;
  const double rx = wheelRadius(profile) + 1.0;
  const double ry = rx * profile.pixel_aspect;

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

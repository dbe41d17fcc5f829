// SPDX-License-Identifier: MIT
// Drawings run once and then put back whole when they start again from where they started.
#include "game/kept_drawing.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <type_traits>
#include <variant>
#include <vector>

#include "console/display.h"
#include "console/packed_pixels.h"
#include "game/run_drawing.h"

namespace sw {
namespace {

// A drawing as it ran once: where it started and what it left.
struct KeptDrawing {
  Drawing drawing;
  PackedPixels before;
  DrawingState stateBefore;
  PackedPixels after;
  DrawingState stateAfter;
};

bool sameStep(const DrawStep& a, const DrawStep& b) {
  // Steps of different kinds are never equal. Settling that first also means std::get below finds
  // the same kind in b and cannot throw.
  if (a.index() != b.index()) return false;
  const auto same_point = [](const PixelPoint& p, const PixelPoint& q) { return p.x == q.x && p.y == q.y; };
  return std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        const T& y = std::get<T>(b);
        if constexpr (std::is_same_v<T, drawstep::FillBox>) {
          return x.box.x1 == y.box.x1 && x.box.y1 == y.box.y1 && x.box.x2 == y.box.x2 && x.box.y2 == y.box.y2 &&
                 x.attr == y.attr;
        } else if constexpr (std::is_same_v<T, drawstep::Colour>) {
          return x.fg == y.fg && x.bg == y.bg;
        } else if constexpr (std::is_same_v<T, drawstep::PenAt>) {
          return same_point(x.at, y.at);
        } else if constexpr (std::is_same_v<T, drawstep::Commands>) {
          return x.commands == y.commands;
        } else if constexpr (std::is_same_v<T, drawstep::Circle>) {
          return same_point(x.centre, y.centre) && x.radius == y.radius && x.attr == y.attr &&
                 x.startRad == y.startRad && x.endRad == y.endRad;
        } else if constexpr (std::is_same_v<T, drawstep::Paint>) {
          return same_point(x.at, y.at) && x.fill == y.fill && x.border == y.border;
        } else {
          // A new kind of step without its own branch above stops the build here, so it cannot go
          // uncompared.
          static_assert(std::is_same_v<T, drawstep::SpokesAndWedges>);
          return same_point(x.centre, y.centre) && x.spoke == y.spoke && x.intoWedge == y.intoWedge;
        }
      },
      a);
}

bool sameDrawing(const Drawing& a, const Drawing& b) {
  // With both ends given, drawings of different lengths are unequal; the steps must agree in order
  // too.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameStep);
}

// Held for every read and change of kept_drawings.
std::mutex kept_mutex;
std::vector<KeptDrawing> kept_drawings;  // one per edition's wheel, at most a few

}  // namespace

void runDrawingKept(Display& display, const Drawing& drawing) {
  const std::vector<std::uint8_t>& pixels = display.writtenPixels();
  // Without written pixels there is no page to compare or put back, so the drawing simply runs and
  // nothing is kept.
  if (pixels.empty()) {
    runDrawing(display, drawing);
    return;
  }
  const DrawingState state = display.drawingState();
  {
    const std::lock_guard<std::mutex> lock(kept_mutex);
    for (const KeptDrawing& kept : kept_drawings) {
      // The page is compared last, only once the state and the steps agree.
      if (kept.stateBefore == state && sameDrawing(kept.drawing, drawing) && kept.before.matches(pixels)) {
        // Still under the lock, because kept refers into the vector and another thread's erase or
        // push_back could move or destroy it.
        display.putPixels(kept.after);
        display.setDrawingState(kept.stateAfter);
        return;
      }
    }
  }
  // The starting page and state are taken before the run, which changes both; what it leaves is
  // filled in afterwards.
  KeptDrawing kept{drawing, PackedPixels(pixels), state, {}, {}};
  runDrawing(display, drawing);
  kept.after = PackedPixels(display.writtenPixels());
  kept.stateAfter = display.drawingState();
  // The newest few are kept: a wheel drawn from another state replaces the oldest.
  constexpr std::size_t kMostKept = 4;
  // The lock is not held while drawing, so two threads that both miss may each add the same
  // drawing; a later search uses the first match.
  const std::lock_guard<std::mutex> lock(kept_mutex);
  // Age is the order of adding, as a match does not move its entry: with four kept, a fifth drops
  // the one added first.
  if (kept_drawings.size() >= kMostKept) kept_drawings.erase(kept_drawings.begin());
  kept_drawings.push_back(std::move(kept));
}

}  // namespace sw

// SPDX-License-Identifier: MIT
// Pixels of the written page: points, lines, boxes, circles and the flood fill.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "console/display.h"

namespace sw {
namespace {

std::int64_t floorDiv(std::int64_t num, std::int64_t den) {
  std::int64_t q = num / den;
  if ((num % den != 0) && ((num < 0) != (den < 0))) --q;
  return q;
}

// num / den rounded to the nearest whole number, halves upwards; den > 0.
std::int64_t roundDiv(std::int64_t num, std::int64_t den) { return floorDiv(2 * num + den, 2 * den); }

}  // namespace

void Display::setPixel(int x, int y, int attr) {
  Page& p = written();
  if (p.pixels.empty() || x < 0 || y < 0 || x >= p.widthPx || y >= p.heightPx) return;
  p.pixels[static_cast<std::size_t>(y * p.widthPx + x)] = static_cast<std::uint8_t>(attr & 15);
  stampRows(p, y, y + 1);
  touch();
}

// Each pixel of the major axis is worked out directly from the end points, so the loop only
// visits the part on screen (a line far off screen costs nothing) and the ends are exact.
// Lines are always walked from the same end, so A to B and B to A give the same pixels.
void Display::line(int x1, int y1, int x2, int y2, int attr) {
  Page& p = written();
  if (p.pixels.empty()) return;
  const auto colour = static_cast<std::uint8_t>(attr & 15);
  std::int64_t ax = x1, ay = y1, bx = x2, by = y2;
  const bool x_major = std::llabs(bx - ax) >= std::llabs(by - ay);
  if (x_major ? (ax > bx) : (ay > by)) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  const std::int64_t w = p.widthPx, h = p.heightPx;
  const auto plot = [&](std::int64_t x, std::int64_t y) {
    if (x >= 0 && y >= 0 && x < w && y < h) p.pixels[static_cast<std::size_t>(y * w + x)] = colour;
  };
  if (x_major) {
    const std::int64_t dx = bx - ax, dy = by - ay;
    const std::int64_t from = std::max<std::int64_t>(ax, 0), to = std::min<std::int64_t>(bx, w - 1);
    for (std::int64_t x = from; x <= to; ++x) plot(x, dx == 0 ? ay : ay + roundDiv((x - ax) * dy, dx));
  } else {
    const std::int64_t dx = bx - ax, dy = by - ay;
    const std::int64_t from = std::max<std::int64_t>(ay, 0), to = std::min<std::int64_t>(by, h - 1);
    for (std::int64_t y = from; y <= to; ++y) plot(ax + roundDiv((y - ay) * dx, dy), y);
  }
  stampRows(p, std::min(ay, by), std::max(ay, by) + 1);
  touch();
}

void Display::fillBox(int x1, int y1, int x2, int y2, int attr) {
  Page& p = written();
  if (p.pixels.empty()) return;
  const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), p.widthPx - 1);
  const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), p.heightPx - 1);
  if (left > right || top > bottom) return;
  for (int y = top; y <= bottom; ++y) {
    auto row = p.pixels.begin() + static_cast<std::ptrdiff_t>(y * p.widthPx);
    std::fill(row + left, row + right + 1, static_cast<std::uint8_t>(attr & 15));
  }
  stampRows(p, top, bottom + 1);
  touch();
}

// A scanline fill with an explicit stack of seeds: a snake-shaped region the size of the
// screen needs no deeper recursion than a square one. When the fill differs from the border,
// a map of the pixels already filled (a bit each) lets the region hold the fill attribute
// without the fill going round in circles; the map is kept between fills and only its filled
// runs are cleared.
void Display::paint(int x, int y, std::optional<int> fill, std::optional<int> border) {
  Page& p = written();
  if (p.pixels.empty() || x < 0 || y < 0 || x >= p.widthPx || y >= p.heightPx) return;
  const auto fill_attr = static_cast<std::uint8_t>(fill.value_or(fg_) & 15);
  const auto border_attr = static_cast<std::uint8_t>(border.value_or(fill_attr) & 15);
  const int w = p.widthPx, h = p.heightPx;
  const auto at = [w](int px, int py) { return static_cast<std::size_t>(py * w + px); };
  if (p.pixels[at(x, y)] == border_attr) return;

  // Filled pixels take the border attribute itself when the two are one: no map is needed.
  const bool mapped = fill_attr != border_attr;
  const std::size_t words = (p.pixels.size() + 63) / 64;
  if (mapped && fill_seen_.size() != words) fill_seen_.assign(words, 0);
  std::uint8_t* const pixels = p.pixels.data();
  std::uint64_t* const seen = fill_seen_.data();
  const auto open = [&](std::size_t i) {
    return pixels[i] != border_attr && !(mapped && ((seen[i / 64] >> (i % 64)) & 1U) != 0);
  };
  // Sets or clears the bits of the map from `first` for `count` pixels.
  const auto mark = [seen](std::size_t first, std::size_t count, bool on) {
    for (std::size_t i = first, end = first + count; i < end;) {
      const std::size_t bit = i % 64;
      const std::size_t n = std::min<std::size_t>(64 - bit, end - i);
      const std::uint64_t bits = (n == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << n) - 1)) << bit;
      seen[i / 64] = on ? seen[i / 64] | bits : seen[i / 64] & ~bits;
      i += n;
    }
  };
  fill_seeds_.clear();
  fill_runs_.clear();
  fill_seeds_.push_back({x, y});
  while (!fill_seeds_.empty()) {
    const FillPoint s = fill_seeds_.back();
    fill_seeds_.pop_back();
    const std::size_t row = at(0, s.y);
    if (!open(row + static_cast<std::size_t>(s.x))) continue;
    int left = s.x, right = s.x;
    while (left > 0 && open(row + static_cast<std::size_t>(left - 1))) --left;
    while (right < w - 1 && open(row + static_cast<std::size_t>(right + 1))) ++right;
    const auto run = static_cast<std::size_t>(right - left + 1);
    std::memset(pixels + row + left, fill_attr, run);
    stampRows(p, s.y, s.y + 1);
    if (mapped) {
      mark(row + static_cast<std::size_t>(left), run, true);
      fill_runs_.push_back({left, s.y});
      fill_runs_.push_back({right, s.y});
    }
    for (const int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= h) continue;
      const std::size_t next_row = at(0, ny);
      bool in_run = false;
      for (int px = left; px <= right; ++px) {
        const bool o = open(next_row + static_cast<std::size_t>(px));
        if (o && !in_run) fill_seeds_.push_back({px, ny});
        in_run = o;
      }
    }
  }
  for (std::size_t i = 0; i + 1 < fill_runs_.size(); i += 2) {
    const FillPoint& a = fill_runs_[i];
    mark(at(a.x, a.y), static_cast<std::size_t>(fill_runs_[i + 1].x - a.x + 1), false);
  }
  touch();
}

void Display::setDrawingState(const DrawingState& state) {
  fg_ = static_cast<std::uint8_t>(state.fg & 15);
  bg_ = static_cast<std::uint8_t>(state.bg & 15);
  pen_ = state.pen;
}

const std::vector<std::uint8_t>& Display::writtenPixels() const {
  return mode_ == Mode::Text ? text_.pixels : pages_[static_cast<std::size_t>(written_)].pixels;
}

void Display::putPixels(const PackedPixels& pixels) {
  Page& p = written();
  if (pixels.size() != p.pixels.size()) return;
  pixels.unpackInto(p.pixels);
  stampRows(p, 0, p.heightPx);
  touch();
}

void Display::placePen(int x, int y) {
  pen_.x256 = static_cast<std::int64_t>(x) * 256;
  pen_.y256 = static_cast<std::int64_t>(y) * 256;
  pen_.attr = fg_;
  setPixel(x, y, fg_);
}

// The outline is a chain of short chords whose ends are rounded points of the ellipse;
// consecutive chords share their ends, so the outline is 8-connected and a 4-neighbour fill
// cannot slip through it. A negative angle also draws the radius to it, as a pie slice.
void Display::circle(int cx, int cy, int radius, int attr, std::optional<double> start_rad,
                     std::optional<double> end_rad) {
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  const double rx = std::abs(static_cast<double>(radius));
  const double ry = rx * shape_.pixelAspect;
  double start = start_rad.value_or(0.0), end = end_rad.value_or(kTwoPi);
  const bool start_spoke = start < 0, end_spoke = end < 0;
  start = std::fmod(std::abs(start), kTwoPi);
  end = std::fabs(end);
  if (end > kTwoPi) end = std::fmod(end, kTwoPi);
  if (!start_rad && !end_rad) end = start + kTwoPi;
  if (end <= start) end += kTwoPi;

  const auto point = [&](double a) {
    return std::pair<int, int>{cx + static_cast<int>(std::lround(rx * std::cos(a))),
                               cy - static_cast<int>(std::lround(ry * std::sin(a)))};
  };
  const double sweep = end - start;
  const double chords = std::ceil(std::max(rx, ry) * sweep);
  const int steps = static_cast<int>(std::clamp(chords, 4.0, 16384.0));
  auto [px, py] = point(start);
  setPixel(px, py, attr);
  for (int i = 1; i <= steps; ++i) {
    const auto [nx, ny] = point(start + sweep * i / steps);
    line(px, py, nx, ny, attr);
    px = nx;
    py = ny;
  }
  if (start_spoke) {
    const auto [sx, sy] = point(start);
    line(cx, cy, sx, sy, attr);
  }
  if (end_spoke) line(cx, cy, px, py, attr);
  pen_.x256 = static_cast<std::int64_t>(cx) * 256;
  pen_.y256 = static_cast<std::int64_t>(cy) * 256;
  touch();
}

}  // namespace sw

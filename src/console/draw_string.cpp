// SPDX-License-Identifier: MIT
// The drawing command strings: a pen steered by one-letter commands (U D L R E F G H moves,
// the B and N prefixes, A and TA angles, C colour, P fill), run by Display::draw.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

#include "console/display.h"
#include "text/blanks.h"

namespace sw {
namespace {

// Arguments are the game's 16-bit integers; anything wider is an error of the caller.
constexpr long kArgMin = std::numeric_limits<std::int16_t>::min();
constexpr long kArgMax = std::numeric_limits<std::int16_t>::max();

// A line with an end this far from the screen is clipped here first, so that the whole-pixel
// ends handed on always fit an int and a far-off segment costs nothing.
constexpr double kNearMarginPx = 4096.0;

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A readable name for one byte of the string, also for bytes that do not print.
std::string byteName(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x21 && u <= 0x7e) return std::string("\"") + c + "\"";
  char buf[16] = {};
  std::snprintf(buf, sizeof buf, "byte 0x%02X", static_cast<unsigned>(u));
  return buf;
}

// The whole-pixel position of a point kept in 1/256 pixel (halves round up).
std::int64_t wholePixel(std::int64_t v_256) { return (v_256 + 128) >> 8; }

struct Rotation {
  double cosA = 1.0;
  double sinA = 0.0;
};

// Quarter turns are exact, so that "A1" or "TA90" moves stay on whole pixels.
Rotation rotationFor(int angle_deg) {
  switch (angle_deg % 360) {
    case 0: return {1.0, 0.0};
    case 90: return {0.0, 1.0};
    case 180: return {-1.0, 0.0};
    case 270: return {0.0, -1.0};
    default: break;
  }
  const double a = angle_deg * std::numbers::pi / 180.0;
  return {std::cos(a), std::sin(a)};
}

class Interpreter {
 public:
  Interpreter(Display& display, std::string_view commands)
      : display_(display), pen_(display.pen()), text_(commands) {}

  void run() {
    while (true) {
      skipBlanks();
      if (at_ >= text_.size()) return;
      const std::size_t start = at_;
      const char c = upper(text_[at_++]);
      switch (c) {
        case 'U': move(start, 0, -1); break;
        case 'D': move(start, 0, 1); break;
        case 'L': move(start, -1, 0); break;
        case 'R': move(start, 1, 0); break;
        case 'E': move(start, 1, -1); break;
        case 'F': move(start, 1, 1); break;
        case 'G': move(start, -1, 1); break;
        case 'H': move(start, -1, -1); break;
        case 'B': pen_.blank = true; break;
        case 'N': pen_.noUpdate = true; break;
        case 'A': quarterAngle(start); break;
        case 'T': turnAngle(start); break;
        case 'C': colour(start); break;
        case 'P': fill(start); break;
        default: fail(start, "unknown command " + byteName(c));
      }
    }
  }

 private:
  [[noreturn]] void fail(std::size_t pos, const std::string& what) const {
    throw DrawError{std::string(text_),
                    "drawing string \"" + printable() + "\": " + what + " at position " +
                        std::to_string(pos + 1)};
  }

  // The string as it can be shown in a message: bytes that do not print as hex escapes.
  std::string printable() const {
    std::string out;
    for (const char c : text_) {
      const auto u = static_cast<unsigned char>(c);
      if (u >= 0x20 && u <= 0x7e && c != '\\') {
        out += c;
      } else {
        char buf[8] = {};
        std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(u));
        out += buf;
      }
    }
    return out;
  }

  void skipBlanks() {
    while (at_ < text_.size() && isBlank(text_[at_])) ++at_;
  }

  // An optional "=", an optional sign ("+" ignored, "-" negative) and decimal digits, with
  // blanks allowed before each part. Nothing when no argument follows.
  std::optional<long> number(std::size_t cmd) {
    bool introduced = false;  // an "=" or a sign promises digits
    skipBlanks();
    if (at_ < text_.size() && text_[at_] == '=') {
      introduced = true;
      ++at_;
      skipBlanks();
    }
    bool negative = false;
    if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) {
      negative = text_[at_] == '-';
      introduced = true;
      ++at_;
      skipBlanks();
    }
    if (at_ >= text_.size() || !isDigit(text_[at_])) {
      if (introduced) fail(cmd, "a number is missing after the sign or \"=\"");
      return std::nullopt;
    }
    long value = 0;
    while (at_ < text_.size() && isDigit(text_[at_])) {
      value = value * 10 + (text_[at_] - '0');
      if (value > kArgMax + 1) fail(cmd, "a number outside -32768 to 32767");
      ++at_;
    }
    if (negative) value = -value;
    if (value < kArgMin || value > kArgMax) fail(cmd, "a number outside -32768 to 32767");
    return value;
  }

  long requiredNumber(std::size_t cmd, const char* name) {
    const std::optional<long> n = number(cmd);
    if (!n) fail(cmd, std::string(name) + " needs a number");
    return *n;
  }

  void quarterAngle(std::size_t cmd) {
    const long n = requiredNumber(cmd, "A");
    if (n < 0 || n > 3) fail(cmd, "A takes 0 to 3, not " + std::to_string(n));
    pen_.angleDeg = static_cast<int>(n * 90);
  }

  void turnAngle(std::size_t cmd) {
    skipBlanks();
    if (at_ >= text_.size() || upper(text_[at_]) != 'A') fail(cmd, "T must be followed by A");
    ++at_;
    const long n = requiredNumber(cmd, "TA");
    if (n < -360 || n > 360) fail(cmd, "TA takes -360 to 360, not " + std::to_string(n));
    pen_.angleDeg = static_cast<int>(n < 0 ? n + 360 : n);
  }

  static bool isAttribute(long n) { return n >= 0 && n <= 15; }

  void colour(std::size_t cmd) {
    const long n = requiredNumber(cmd, "C");
    if (!isAttribute(n)) fail(cmd, "C takes an attribute 0 to 15, not " + std::to_string(n));
    pen_.attr = static_cast<std::uint8_t>(n);
  }

  void fill(std::size_t cmd) {
    const long fill_attr = requiredNumber(cmd, "P");
    skipBlanks();
    if (at_ >= text_.size() || text_[at_] != ',') fail(cmd, "P needs a comma and a border");
    ++at_;
    const long border_attr = requiredNumber(cmd, "P's border");
    if (!isAttribute(fill_attr) || !isAttribute(border_attr))
      fail(cmd, "P takes attributes 0 to 15");
    const std::int64_t x = wholePixel(pen_.x256);
    const std::int64_t y = wholePixel(pen_.y256);
    const ScreenShape& screen = display_.shape();
    if (x < 0 || y < 0 || x >= screen.widthPx || y >= screen.heightPx) return;
    display_.paint(static_cast<int>(x), static_cast<int>(y), static_cast<int>(fill_attr),
                   static_cast<int>(border_attr));
  }

  void move(std::size_t cmd, int unit_x, int unit_y) {
    const long n = number(cmd).value_or(1);
    const double dx = static_cast<double>(unit_x * n);
    const double dy = static_cast<double>(unit_y * n);
    double rx = dx;
    double ry = dy;
    if (pen_.angleDeg % 360 != 0) {
      // The aspect terms keep a turned move the same length on the screen as it would be
      // unturned, on a screen whose pixels are k times as wide as high.
      const double k = display_.shape().pixelAspect;
      const Rotation r = rotationFor(pen_.angleDeg);
      rx = dx * r.cosA + dy * r.sinA / k;
      ry = dy * r.cosA - dx * r.sinA * k;
    }
    const std::int64_t to_x = pen_.x256 + std::llround(rx * 256.0);
    const std::int64_t to_y = pen_.y256 + std::llround(ry * 256.0);
    if (!pen_.blank) drawLine(pen_.x256, pen_.y256, to_x, to_y);
    if (!pen_.noUpdate) {
      pen_.x256 = to_x;
      pen_.y256 = to_y;
    }
    pen_.blank = false;
    pen_.noUpdate = false;
  }

  void drawLine(std::int64_t x1_256, std::int64_t y1_256, std::int64_t x2_256,
                std::int64_t y2_256) {
    const ScreenShape& screen = display_.shape();
    double x1 = static_cast<double>(wholePixel(x1_256));
    double y1 = static_cast<double>(wholePixel(y1_256));
    double x2 = static_cast<double>(wholePixel(x2_256));
    double y2 = static_cast<double>(wholePixel(y2_256));
    const double w = screen.widthPx;
    const double h = screen.heightPx;
    // Nothing of it can show.
    if (std::max(x1, x2) < 0 || std::min(x1, x2) >= w || std::max(y1, y2) < 0 ||
        std::min(y1, y2) >= h)
      return;
    const double lo_x = -kNearMarginPx, hi_x = w + kNearMarginPx;
    const double lo_y = -kNearMarginPx, hi_y = h + kNearMarginPx;
    const auto near = [&](double x, double y) {
      return x >= lo_x && x <= hi_x && y >= lo_y && y <= hi_y;
    };
    if (!near(x1, y1) || !near(x2, y2)) {
      // Cut the segment to the wide rectangle around the screen (parametric clipping).
      double t0 = 0.0, t1 = 1.0;
      const double ddx = x2 - x1, ddy = y2 - y1;
      const auto edge = [&](double p, double q) {
        if (p == 0.0) return q >= 0.0;
        const double t = q / p;
        if (p < 0.0) {
          if (t > t1) return false;
          t0 = std::max(t0, t);
        } else {
          if (t < t0) return false;
          t1 = std::min(t1, t);
        }
        return true;
      };
      if (!edge(-ddx, x1 - lo_x) || !edge(ddx, hi_x - x1) || !edge(-ddy, y1 - lo_y) ||
          !edge(ddy, hi_y - y1))
        return;
      const double cx1 = x1 + t0 * ddx, cy1 = y1 + t0 * ddy;
      const double cx2 = x1 + t1 * ddx, cy2 = y1 + t1 * ddy;
      x1 = std::round(cx1);
      y1 = std::round(cy1);
      x2 = std::round(cx2);
      y2 = std::round(cy2);
    }
    display_.line(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                  static_cast<int>(y2), pen_.attr);
  }

  Display& display_;
  Pen& pen_;
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

void Display::draw(std::string_view commands) { Interpreter(*this, commands).run(); }

}  // namespace sw

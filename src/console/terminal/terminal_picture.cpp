// SPDX-License-Identifier: MIT
// The console's screen as terminal cells, and the choice of terminal colours.
#include "console/terminal/terminal_picture.h"

#include <algorithm>
#include <array>
#include <limits>

#include "console/cp437.h"
#include "console/display.h"
#include "console/font.h"

namespace sw {
namespace {

int distance2(Rgb a, int r, int g, int b) {
  const int dr = a.r - r;
  const int dg = a.g - g;
  const int db = a.b - b;
  return dr * dr + dg * dg + db * db;
}

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// The cube level nearest to a component.
int nearestLevel(int c) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(kCubeLevels[static_cast<std::size_t>(i)] - c) < std::abs(kCubeLevels[static_cast<std::size_t>(best)] - c)) {
      best = i;
    }
  }
  return best;
}

// The 16 ANSI colours in their usual order (red before blue), as most terminals show them
// by default: the standard PC colours.
constexpr std::array<Rgb, 16> kAnsi = {{
    {0, 0, 0},      {170, 0, 0},    {0, 170, 0},    {170, 85, 0},
    {0, 0, 170},    {170, 0, 170},  {0, 170, 170},  {170, 170, 170},
    {85, 85, 85},   {255, 85, 85},  {85, 255, 85},  {255, 255, 85},
    {85, 85, 255},  {255, 85, 255}, {85, 255, 255}, {255, 255, 255},
}};

}  // namespace

ColourDepth chooseColourDepth(std::string_view colorterm, bool rgb_capability, int colours, bool bright) {
  if (colorterm == "truecolor" || colorterm == "24bit" || rgb_capability) return ColourDepth::Direct;
  if (colours >= 256) return ColourDepth::Table256;
  if (colours >= 16 || bright) return ColourDepth::Ansi16;
  return ColourDepth::Ansi8;
}

int nearestTable256(Rgb rgb) {
  const int ri = nearestLevel(rgb.r);
  const int gi = nearestLevel(rgb.g);
  const int bi = nearestLevel(rgb.b);
  const int cube = 16 + 36 * ri + 6 * gi + bi;
  const int cube_d = distance2(rgb, kCubeLevels[static_cast<std::size_t>(ri)], kCubeLevels[static_cast<std::size_t>(gi)],
                               kCubeLevels[static_cast<std::size_t>(bi)]);
  // The grey ramp: 232 + k shows 8 + 10 k.
  const int mean = (rgb.r + rgb.g + rgb.b) / 3;
  int k = (mean - 8 + 5) / 10;
  if (k < 0) k = 0;
  if (k > 23) k = 23;
  const int grey = 8 + 10 * k;
  const int grey_d = distance2(rgb, grey, grey, grey);
  return grey_d < cube_d ? 232 + k : cube;
}

int nearestAnsi16(Rgb rgb) { return nearestAnsi(rgb, 16); }

int nearestAnsi(Rgb rgb, int count) {
  int best = 0;
  int best_d = std::numeric_limits<int>::max();
  for (int i = 0; i < count; ++i) {
    const Rgb& a = kAnsi[static_cast<std::size_t>(i)];
    const int d = distance2(rgb, a.r, a.g, a.b);
    if (d < best_d) {
      best = i;
      best_d = d;
    }
  }
  return best;
}

TermColour terminalColour(Rgb rgb, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::Direct: return (TermColour{rgb.r} << 16) | (TermColour{rgb.g} << 8) | TermColour{rgb.b};
    case ColourDepth::Table256: return static_cast<TermColour>(nearestTable256(rgb));
    case ColourDepth::Ansi16:
    case ColourDepth::OwnPalette: return static_cast<TermColour>(nearestAnsi16(rgb));
    case ColourDepth::Ansi8: return static_cast<TermColour>(nearestAnsi(rgb, 8));
  }
  return 0;
}

std::vector<int> distinctAnsi(const std::vector<Rgb>& colours, int count) {
  // The assignment of least total cost (Hungarian method, colours to ANSI colours). With more
  // colours than ANSI colours, each ANSI colour is offered as often as needed.
  const int n = static_cast<int>(colours.size());
  if (n == 0) return {};
  const int copies = (n + count - 1) / count;
  const int m = count * copies;
  const auto cost = [&](int i, int j) {
    const Rgb& a = kAnsi[static_cast<std::size_t>(j % count)];
    return static_cast<long long>(distance2(colours[static_cast<std::size_t>(i)], a.r, a.g, a.b)) +
           static_cast<long long>(j / count) * 1000000;  // a shared colour only when it must be
  };
  constexpr long long kInf = std::numeric_limits<long long>::max() / 4;
  std::vector<long long> u(static_cast<std::size_t>(n + 1)), v(static_cast<std::size_t>(m + 1));
  std::vector<int> p(static_cast<std::size_t>(m + 1)), way(static_cast<std::size_t>(m + 1));
  for (int i = 1; i <= n; ++i) {
    p[0] = i;
    int j0 = 0;
    std::vector<long long> minv(static_cast<std::size_t>(m + 1), kInf);
    std::vector<bool> used(static_cast<std::size_t>(m + 1), false);
    do {
      used[static_cast<std::size_t>(j0)] = true;
      const int i0 = p[static_cast<std::size_t>(j0)];
      long long delta = kInf;
      int j1 = 0;
      for (int j = 1; j <= m; ++j) {
        if (used[static_cast<std::size_t>(j)]) continue;
        const long long cur = cost(i0 - 1, j - 1) - u[static_cast<std::size_t>(i0)] - v[static_cast<std::size_t>(j)];
        if (cur < minv[static_cast<std::size_t>(j)]) {
          minv[static_cast<std::size_t>(j)] = cur;
          way[static_cast<std::size_t>(j)] = j0;
        }
        if (minv[static_cast<std::size_t>(j)] < delta) {
          delta = minv[static_cast<std::size_t>(j)];
          j1 = j;
        }
      }
      for (int j = 0; j <= m; ++j) {
        if (used[static_cast<std::size_t>(j)]) {
          u[static_cast<std::size_t>(p[static_cast<std::size_t>(j)])] += delta;
          v[static_cast<std::size_t>(j)] -= delta;
        } else {
          minv[static_cast<std::size_t>(j)] -= delta;
        }
      }
      j0 = j1;
    } while (p[static_cast<std::size_t>(j0)] != 0);
    do {
      const int j1 = way[static_cast<std::size_t>(j0)];
      p[static_cast<std::size_t>(j0)] = p[static_cast<std::size_t>(j1)];
      j0 = j1;
    } while (j0 != 0);
  }
  std::vector<int> out(static_cast<std::size_t>(n));
  for (int j = 1; j <= m; ++j) {
    if (p[static_cast<std::size_t>(j)] != 0) out[static_cast<std::size_t>(p[static_cast<std::size_t>(j)] - 1)] = (j - 1) % count;
  }
  return out;
}

std::array<TermColour, 16> terminalColours(const Palette& palette, const ScreenShape* shape_or_none, ColourDepth depth) {
  std::array<TermColour, 16> shown{};
  if (depth == ColourDepth::OwnPalette) {
    for (std::size_t i = 0; i < 16; ++i) shown[i] = static_cast<TermColour>(i);
    return shown;
  }
  for (std::size_t i = 0; i < 16; ++i) shown[i] = terminalColour(palette[i], depth);
  if (shape_or_none == nullptr || (depth != ColourDepth::Ansi16 && depth != ColourDepth::Ansi8)) return shown;
  const ScreenShape& shape = *shape_or_none;
  const int count = depth == ColourDepth::Ansi16 ? 16 : 8;
  // The colours the palette sets move from entry to entry, found once for each screen shape.
  struct Turning {
    const ScreenShape* shape = nullptr;
    int count = 0;
    std::vector<Rgb> colours;
    std::vector<int> ansi;
  };
  static thread_local Turning turning;
  if (turning.shape != &shape || turning.count != count) {
    turning = Turning{&shape, count, {}, {}};
    std::array<Palette, 5> sets;
    for (int k = 0; k < 5; ++k) sets[static_cast<std::size_t>(k)] = paletteSet(shape, k + 1);
    for (std::size_t i = 0; i < 16; ++i) {
      bool turns = false;
      for (const Palette& set : sets) turns = turns || !(set[i] == sets[0][i]);
      if (!turns) continue;
      for (const Palette& set : sets) {
        if (std::find(turning.colours.begin(), turning.colours.end(), set[i]) == turning.colours.end()) {
          turning.colours.push_back(set[i]);
        }
      }
    }
    turning.ansi = distinctAnsi(turning.colours, count);
  }
  for (std::size_t i = 0; i < 16; ++i) {
    const auto at = std::find(turning.colours.begin(), turning.colours.end(), palette[i]);
    if (at != turning.colours.end()) shown[i] = static_cast<TermColour>(turning.ansi[static_cast<std::size_t>(at - turning.colours.begin())]);
  }
  return shown;
}

TermCell makeCell(char32_t ch, TermColour fg, TermColour bg) {
  if (ch == U' ' || ch == 0) return TermCell{U' ', bg, bg};
  return TermCell{ch, fg, bg};
}

std::uint8_t majorityAttribute(const Page& page, int x0, int y0, int width, int height,
                               const std::array<TermColour, 16>& shown_as) {
  std::array<int, 16> counts{};
  for (int y = y0; y < y0 + height; ++y) {
    const std::uint8_t* row = page.pixels.data() + static_cast<std::size_t>(y * page.widthPx + x0);
    for (int x = 0; x < width; ++x) ++counts[row[x] & 15U];
  }
  int best = 0;
  int best_count = -1;
  for (int a = 0; a < 16; ++a) {
    if (counts[static_cast<std::size_t>(a)] == 0) continue;
    int total = 0;
    for (int b = 0; b < 16; ++b) {
      if (shown_as[static_cast<std::size_t>(b)] == shown_as[static_cast<std::size_t>(a)]) total += counts[static_cast<std::size_t>(b)];
    }
    if (total > best_count) {
      best = a;
      best_count = total;
    }
  }
  return static_cast<std::uint8_t>(best);
}

bool glyphIntact(const Page& page, int row, int col) {
  const Cell& cell = page.cell(row, col);
  const int cell_w = page.widthPx / page.cols;
  const int cell_h = page.heightPx / page.rows;
  const std::uint8_t* bits = glyphRows(cell_h, cell.ch);
  const int x0 = (col - 1) * cell_w;
  const int y0 = (row - 1) * cell_h;
  for (int r = 0; r < cell_h; ++r) {
    const std::uint8_t* px = page.pixels.data() + static_cast<std::size_t>((y0 + r) * page.widthPx + x0);
    for (int b = 0; b < cell_w && b < 8; ++b) {
      const std::uint8_t want = (bits[r] & (0x80U >> b)) ? cell.fg : std::uint8_t{0};
      if (px[b] != want) return false;
    }
  }
  return true;
}

const Palette& shownPalette(const Display& display) {
  const bool text = display.mode() == Mode::Text || display.shown().pixels.empty();
  return text ? defaultPalette() : display.palette();
}

void buildPicture(const Display& display, ColourDepth depth, TermPicture& out) {
  const Page& page = display.shown();
  out.rows = page.rows;
  out.cols = page.cols;
  out.cells.resize(static_cast<std::size_t>(page.rows * page.cols));
  const bool text = display.mode() == Mode::Text || page.pixels.empty();
  const Palette& palette = shownPalette(display);
  const std::array<TermColour, 16> shown_as = terminalColours(palette, text ? nullptr : &display.shape(), depth);
  // Pixels count by the colour they show. On the terminal's palette each attribute is its own
  // entry, so pixels of the same colour are grouped by the first entry of that colour (and a
  // cell of one attribute keeps its entry while the palette turns).
  std::array<TermColour, 16> same_colour = shown_as;
  if (depth == ColourDepth::OwnPalette) {
    for (std::size_t i = 0; i < 16; ++i) {
      std::size_t first = 0;
      while (!(palette[first] == palette[i])) ++first;
      same_colour[i] = static_cast<TermColour>(first);
    }
  }

  const int cell_w = text ? 0 : page.widthPx / page.cols;
  const int cell_h = text ? 0 : page.heightPx / page.rows;
  const int upper_h = cell_h / 2;
  for (int row = 1; row <= page.rows; ++row) {
    for (int col = 1; col <= page.cols; ++col) {
      const Cell& cell = page.cell(row, col);
      TermCell& term = out.cells[static_cast<std::size_t>((row - 1) * page.cols + (col - 1))];
      if (text) {
        term = makeCell(cp437ToUnicode(cell.ch), shown_as[cell.fg & 15U], shown_as[cell.bg & 15U]);
      } else if (cell.printed && glyphIntact(page, row, col)) {
        term = makeCell(cp437ToUnicode(cell.ch), shown_as[cell.fg & 15U], shown_as[0]);
      } else {
        const int x0 = (col - 1) * cell_w;
        const int y0 = (row - 1) * cell_h;
        const std::uint8_t upper = majorityAttribute(page, x0, y0, cell_w, upper_h, same_colour);
        const std::uint8_t lower = majorityAttribute(page, x0, y0 + upper_h, cell_w, cell_h - upper_h, same_colour);
        term = makeCell(kUpperHalfBlock, shown_as[upper], shown_as[lower]);
      }
    }
  }
  out.margin.reset();
  if (text) {
    // The background most of the text screen's cells have goes on to the terminal's edges.
    std::array<int, 16> counts{};
    for (int row = 1; row <= page.rows; ++row) {
      for (int col = 1; col <= page.cols; ++col) ++counts[page.cell(row, col).bg & 15U];
    }
    std::size_t most = 0;
    for (std::size_t a = 1; a < 16; ++a) {
      if (counts[a] > counts[most]) most = a;
    }
    out.margin = shown_as[most];
  }
}

}  // namespace sw

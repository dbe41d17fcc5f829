// SPDX-License-Identifier: MIT
// The console's screen as terminal cells, and the choice of terminal colours.
#include "console/terminal/terminal_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "console/cp437.h"
#include "console/display.h"
#include "console/font.h"

namespace sw {
namespace {

// Builds the grid of terminal cells that stands for the console's page. buildPicture turns the
// sixteen palette entries into terminal colours once, then chooses for each cell between its
// character and a block of two coloured halves; the character is used in graphics only while its
// pixels are still as printed. The halves take the colour that covers most of their pixels. The
// colour numbers depend on the depth, so a picture must be painted at the depth it was built for.
int distance2(Rgb a, int r, int g, int b) {
  const int dr = a.r - r;
  const int dg = a.g - g;
  const int db = a.b - b;
  return dr * dr + dg * dg + db * db;
}

// The steps are uneven, so the nearest one is searched for rather than computed.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// The cube level nearest to a component.
int nearestLevel(int c) {
  int best = 0;
  // A tie keeps the lower level: 115 is 20 from both 95 and 135 and gives 95.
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

// Block characters by mask (8 upper left, 4 upper right, 2 lower left, 1 lower right).
constexpr char32_t kBlocks[16] = {
    U' ',      U'\u2597', U'\u2596', U'\u2584', U'\u259D', U'\u2590', U'\u259E', U'\u259F',
    U'\u2598', U'\u259A', U'\u258C', U'\u2599', U'\u2580', U'\u259C', U'\u259B', U'\u2588',
};

}  // namespace

char32_t blockCharacter(int mask) { return kBlocks[mask & 15]; }

std::optional<int> blockMask(char32_t ch) {
  for (int m = 1; m < 16; ++m) {
    if (kBlocks[m] == ch) return m;
  }
  return std::nullopt;
}

ColourDepth chooseColourDepth(std::string_view colorterm, bool rgb_capability, int colours, bool bright) {
  if (colorterm == "truecolor" || colorterm == "24bit" || rgb_capability) return ColourDepth::Direct;
  if (colours >= 256) return ColourDepth::Table256;
  if (colours >= 16 || bright) return ColourDepth::Ansi16;
  return ColourDepth::Ansi8;
}

// Takes the better of the nearest cube colour and the nearest grey. For (128, 128, 128) the cube
// offers 135 three times, entry 102 at distance 147, while the ramp has 128 exactly, so the result
// is 244. Entries 0 to 15 are never returned, as users can often recolour them.
int nearestTable256(Rgb rgb) {
  const int ri = nearestLevel(rgb.r);
  const int gi = nearestLevel(rgb.g);
  const int bi = nearestLevel(rgb.b);
  const int cube = 16 + 36 * ri + 6 * gi + bi;
  const int cube_d = distance2(rgb, kCubeLevels[static_cast<std::size_t>(ri)], kCubeLevels[static_cast<std::size_t>(gi)],
                               kCubeLevels[static_cast<std::size_t>(bi)]);
  // The grey ramp: 232 + k shows 8 + 10 k.
  const int mean = (rgb.r + rgb.g + rgb.b) / 3;
  // Adding 5 rounds to the nearest step. White gives 25, which is held to 23, the last grey.
  int k = (mean - 8 + 5) / 10;
  if (k < 0) k = 0;
  if (k > 23) k = 23;
  const int grey = 8 + 10 * k;
  const int grey_d = distance2(rgb, grey, grey, grey);
  // On a tie the cube wins.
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
  // A blank shows no foreground, so it is stored with its background in both places. Blanks that
  // look alike then compare equal and are not sent again.
  if (ch == U' ' || ch == 0) return TermCell{U' ', bg, bg};
  return TermCell{ch, fg, bg};
}

// Counts by the colour shown, not by attribute, since several attributes can look the same. With
// 12 pixels of attribute 0 and 10 each of 1 and 2 that share a colour, the total of 20 wins and 1
// is returned.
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
    // An attribute without pixels is never chosen, except that an empty area gives 0. Ties go to
    // the lowest attribute.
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

// True while the cell's pixels are exactly its glyph in cell.fg on attribute 0; one pixel drawn
// over it makes this false. Rows and columns count from 1.
bool glyphIntact(const Page& page, int row, int col) {
  const Cell& cell = page.cell(row, col);
  const int cell_w = page.widthPx / page.cols;
  const int cell_h = page.heightPx / page.rows;
  const std::uint8_t* bits = glyphRows(cell_h, cell.ch);
  const int x0 = (col - 1) * cell_w;
  const int y0 = (row - 1) * cell_h;
  for (int r = 0; r < cell_h; ++r) {
    const std::uint8_t* px = page.pixels.data() + static_cast<std::size_t>((y0 + r) * page.widthPx + x0);
    // A glyph row is one byte with its leftmost pixel in the top bit, so pixels past the eighth
    // are not compared.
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

namespace {

// A cell of four quarters as a block character in the two colours that fit its pixels best:
// of the pairs of colours its pixels have, the one whose colours, each quarter taking the
// nearer, leave the least total distance over the pixels. `counts[q][a]` is how many pixels
// of quarter q (upper left, upper right, lower left, lower right) have attribute a; `far` is
// the distance between two attributes' colours. The form kept has the upper left quarter in
// the foreground (a cell of one colour, and the upper half, as the half-block picture has
// them).
TermCell quarterCell(const std::array<std::array<int, 16>, 4>& counts, const std::array<std::array<float, 16>, 16>& far,
                     const std::array<TermColour, 16>& shown_as) {
  std::array<int, 16> present{};
  int n = 0;
  for (int a = 0; a < 16; ++a) {
    const std::size_t ai = static_cast<std::size_t>(a);
    if (counts[0][ai] + counts[1][ai] + counts[2][ai] + counts[3][ai] > 0) present[static_cast<std::size_t>(n++)] = a;
  }
  // cost[q][k]: quarter q drawn in the colour of present[k].
  std::array<std::array<float, 16>, 4> cost{};
  for (std::size_t q = 0; q < 4; ++q) {
    for (int k = 0; k < n; ++k) {
      float c = 0;
      for (int j = 0; j < n; ++j) {
        const std::size_t aj = static_cast<std::size_t>(present[static_cast<std::size_t>(j)]);
        c += static_cast<float>(counts[q][aj]) * far[aj][static_cast<std::size_t>(present[static_cast<std::size_t>(k)])];
      }
      cost[q][static_cast<std::size_t>(k)] = c;
    }
  }
  int best_i = 0;
  int best_j = 0;
  float best = -1;
  for (int i = 0; i < n; ++i) {
    for (int j = i; j < n; ++j) {
      float total = 0;
      for (std::size_t q = 0; q < 4; ++q) {
        total += std::min(cost[q][static_cast<std::size_t>(i)], cost[q][static_cast<std::size_t>(j)]);
      }
      if (best < 0 || total < best) {
        best = total;
        best_i = i;
        best_j = j;
      }
    }
  }
  // The upper left quarter's colour is the foreground.
  if (cost[0][static_cast<std::size_t>(best_j)] < cost[0][static_cast<std::size_t>(best_i)]) std::swap(best_i, best_j);
  const TermColour fg = shown_as[static_cast<std::size_t>(present[static_cast<std::size_t>(best_i)])];
  const TermColour bg = shown_as[static_cast<std::size_t>(present[static_cast<std::size_t>(best_j)])];
  if (fg == bg) return TermCell{kUpperHalfBlock, fg, fg};
  int mask = 0;
  constexpr int kBit[4] = {8, 4, 2, 1};
  for (std::size_t q = 0; q < 4; ++q) {
    if (cost[q][static_cast<std::size_t>(best_i)] <= cost[q][static_cast<std::size_t>(best_j)]) mask |= kBit[q];
  }
  if (mask == 15) return TermCell{kUpperHalfBlock, fg, fg};
  return TermCell{blockCharacter(mask), fg, bg};
}

}  // namespace

void buildPicture(const Display& display, ColourDepth depth, TermPicture& out, CellShape shape) {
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

  // How far apart two attributes are for the choice of a cell's two colours: by their
  // colours; on the terminal's palette only whether they are the same attribute, so that a
  // palette change (a turning wheel) changes no cell.
  std::array<std::array<float, 16>, 16> far{};
  if (shape == CellShape::Quarters) {
    for (std::size_t a = 0; a < 16; ++a) {
      for (std::size_t b = 0; b < 16; ++b) {
        const float d = std::sqrt(static_cast<float>(distance2(palette[a], palette[b].r, palette[b].g, palette[b].b)));
        far[a][b] = depth == ColourDepth::OwnPalette ? (a != b ? 1.0F : 0.0F) : d;
      }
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
        if (shape == CellShape::Quarters) {
          const int left_w = cell_w / 2;
          std::array<std::array<int, 16>, 4> counts{};
          for (int y = 0; y < cell_h; ++y) {
            const std::uint8_t* px = page.pixels.data() + static_cast<std::size_t>((y0 + y) * page.widthPx + x0);
            auto& upper_or_lower = y < upper_h ? counts[0] : counts[2];
            auto& right = y < upper_h ? counts[1] : counts[3];
            for (int x = 0; x < cell_w; ++x) ++(x < left_w ? upper_or_lower : right)[px[x] & 15U];
          }
          term = quarterCell(counts, far, shown_as);
          continue;
        }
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

namespace sw {

double pictureError(const Display& display, const TermPicture& picture, const std::function<Rgb(TermColour)>& colour_of) {
  const Page& page = display.shown();
  if (page.pixels.empty() || picture.rows != page.rows || picture.cols != page.cols) return 0;
  const Palette& palette = display.palette();
  const int cell_w = page.widthPx / page.cols;
  const int cell_h = page.heightPx / page.rows;
  double total = 0;
  for (int y = 0; y < page.heightPx; ++y) {
    for (int x = 0; x < page.widthPx; ++x) {
      const TermCell& cell = picture.at(y / cell_h, x / cell_w);
      const int qx = (x % cell_w) < cell_w / 2 ? 0 : 1;
      const int qy = (y % cell_h) < cell_h / 2 ? 0 : 1;
      constexpr int kBit[2][2] = {{8, 4}, {2, 1}};
      bool foreground = false;
      if (const auto mask = blockMask(cell.ch)) foreground = (*mask & kBit[qy][qx]) != 0;
      const Rgb shown = colour_of(foreground ? cell.fg : cell.bg);
      const Rgb& want = palette[page.pixels[static_cast<std::size_t>(y * page.widthPx + x)] & 15U];
      total += std::sqrt(static_cast<double>(distance2(want, shown.r, shown.g, shown.b)));
    }
  }
  return total / (static_cast<double>(page.widthPx) * page.heightPx);
}

}  // namespace sw

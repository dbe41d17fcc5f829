// The sharp fit of the picture to the window.
#include "display/sdl/picture_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sw {
namespace {

// Kept apart with unaliased rows so the compiler can work several pixels at a time.
void blendRow(const std::uint32_t* __restrict upper, const std::uint32_t* __restrict lower,
              std::uint32_t* __restrict out, int n, std::uint32_t w) {
  for (int x = 0; x < n; ++x) out[x] = blendArgb(upper[x], lower[x], w);
}

// The output pixels of one axis that read any source pixel in [first_source, end_source).
void outputRangeOf(const AxisMap& map, int first_source, int end_source, int& first, int& end) {
  // Starting at the map's size, above every valid index, lets the first match set the lower bound
  // through min.
  first = map.size();
  end = 0;
  for (int o = 0; o < map.size(); ++o) {
    const auto i = static_cast<std::size_t>(o);
    const int s0 = map.first[i];
    // A weight of 0 means the second source pixel is not read, so it must not widen the range. For
    // 2 source pixels on 3 output pixels at factor 2, source range [1, 2) gives outputs 1 and 2,
    // returned as first 1 and end 3.
    const int s1 = map.next_weight_256[i] == 0 ? s0 : s0 + 1;
    if (s1 >= first_source && s0 < end_source) {
      first = std::min(first, o);
      end = o + 1;
    }
  }
  // With no match, first still holds the map's size. Setting it to 0 gives the plain empty range 0
  // to 0.
  if (end == 0) first = 0;
}

}  // namespace

// Rounds the division up to get the smallest whole enlargement that reaches the output size: 640
// to 1000 gives 1639 / 640 = 2, and so does 640 to 1280. An output smaller than the source gives
// 1, as do sizes of zero or less.
int coveringFactor(int source_px, int output_px) {
  if (source_px <= 0 || output_px <= 0) return 1;
  return std::max(1, (output_px + source_px - 1) / source_px);
}

// Samples a picture notionally enlarged by `factor`, so blending happens only where an output
// pixel straddles two source pixels. For 2 source pixels, 3 outputs and factor 2, the positions
// are 0.17, 1.5 and 2.83: outputs 0 and 2 copy source pixels 0 and 1, and output 1 blends them
// with weight 128. Sizes of zero or less give an empty map.
AxisMap axisMap(int source_px, int output_px, int factor) {
  AxisMap map;
  if (source_px <= 0 || output_px <= 0) return map;
  factor = std::max(1, factor);
  const long long enlarged = static_cast<long long>(source_px) * factor;
  map.first.resize(static_cast<std::size_t>(output_px));
  map.next_weight_256.resize(static_cast<std::size_t>(output_px));
  for (int o = 0; o < output_px; ++o) {
    // Where the centre of output pixel o falls on the enlarged picture, in its pixels.
    const double at = (o + 0.5) * static_cast<double>(enlarged) / output_px - 0.5;
    // The first and last centres can fall outside the enlarged picture when the output is larger
    // than it. Clamping keeps both neighbours on real pixels.
    const double clamped = std::clamp(at, 0.0, static_cast<double>(enlarged - 1));
    const auto e0 = static_cast<long long>(std::floor(clamped));
    // At the last enlarged pixel both neighbours coincide, giving weight 0. A nonzero weight
    // therefore guarantees that source pixel s0 + 1 exists, which the scaling loops rely on.
    const long long e1 = std::min(e0 + 1, enlarged - 1);
    const double t = clamped - static_cast<double>(e0);
    const auto s0 = static_cast<int>(e0 / factor);
    const auto s1 = static_cast<int>(e1 / factor);
    map.first[static_cast<std::size_t>(o)] = s0;
    // Inside one enlarged source pixel both neighbours are the same colour: no blend.
    map.next_weight_256[static_cast<std::size_t>(o)] =
        s1 == s0 ? 0U : static_cast<std::uint32_t>(std::lround(t * 256));
  }
  return map;
}

// SdlScreen::present asks this before calling configure, since afterwards the old sizes are gone
// and a change could not be noticed.
bool PictureScaler::configuredFor(int source_w_px, int source_h_px, int area_w_px, int area_h_px) const {
  return source_w_px == source_w_px_ && source_h_px == source_h_px_ && area_w_px == area_w_px_ &&
         area_h_px == area_h_px_;
}

void PictureScaler::configure(int source_w_px, int source_h_px, int area_w_px, int area_h_px) {
  if (configuredFor(source_w_px, source_h_px, area_w_px, area_h_px)) return;
  source_w_px_ = source_w_px;
  source_h_px_ = source_h_px;
  area_w_px_ = area_w_px;
  area_h_px_ = area_h_px;
  x_factor_ = coveringFactor(source_w_px, area_w_px);
  // True only when the enlargement fills the width with nothing left over: 640 to 1280 is exact,
  // while 640 to 1000 has factor 2 but 1280 columns.
  x_exact_ = x_factor_ * source_w_px == area_w_px;
  xs_ = axisMap(source_w_px, area_w_px, x_factor_);
  ys_ = axisMap(source_h_px, area_h_px, coveringFactor(source_h_px, area_h_px));
  for (auto& row : cache_) row.assign(static_cast<std::size_t>(std::max(0, area_w_px)), 0);
  // Row numbers are never negative, so -1 marks a slot as empty.
  cache_row_[0] = cache_row_[1] = -1;
}

// Returns a source row scaled across, reusing it while consecutive output rows blend the same
// pair. Only the columns from cache_first_col_ up to cache_end_col_ hold valid pixels, and the
// pointer lasts until its slot is reused.
const std::uint32_t* PictureScaler::scaledRow(const std::uint32_t* source, int row) {
  for (int k = 0; k < 2; ++k) {
    if (cache_row_[k] == row) return cache_[k].data();
  }
  // The slots are filled in turn, so the older row is replaced. scaleRect asks for s and then s +
  // 1 with s never falling, so fetching the lower row does not overwrite the upper one still in
  // use.
  const int k = cache_next_;
  cache_next_ = 1 - cache_next_;
  cache_row_[k] = row;
  scaleLine(source + static_cast<std::ptrdiff_t>(row) * source_w_px_, cache_first_col_, cache_end_col_,
            cache_[k].data());
  return cache_[k].data();
}

// Writes columns [first_col, end_col) at their absolute positions in `out`, so `out` is the start
// of the whole output line and not of the part being written.
void PictureScaler::scaleLine(const std::uint32_t* source_line, int first_col, int end_col,
                              std::uint32_t* out) const {
  if (x_exact_) {
    // Whole-number widths (every 4:3 window at a whole multiple) need no table.
    const int f = x_factor_;
    if (f == 1) {
      std::memcpy(out + first_col, source_line + first_col,
                  static_cast<std::size_t>(end_col - first_col) * sizeof(std::uint32_t));
      return;
    }
    // Doubling writes two columns at once, so both ends must be even. Otherwise the first or last
    // pair would spill outside the range, and the general loop below takes over.
    if (f == 2 && first_col % 2 == 0 && end_col % 2 == 0) {
      for (int x = first_col / 2; x < end_col / 2; ++x) {
        const std::uint64_t v = source_line[x];
        // Both halves hold the same pixel, so the copy comes out right in either byte order.
        const std::uint64_t pair = v | (v << 32);
        std::memcpy(out + static_cast<std::ptrdiff_t>(x) * 2, &pair, sizeof pair);
      }
      return;
    }
    for (int o = first_col; o < end_col;) {
      const int s = o / f;
      // A range may start or end inside an enlarged pixel. With f = 3 and columns 4 to 10, the
      // fills are 4 to 6, 6 to 9 and 9 to 10.
      const int stop = std::min(end_col, (s + 1) * f);
      std::fill(out + o, out + stop, source_line[s]);
      o = stop;
    }
    return;
  }
  for (int x = first_col; x < end_col; ++x) {
    const auto i = static_cast<std::size_t>(x);
    const int s = xs_.first[i];
    const std::uint32_t w = xs_.next_weight_256[i];
    out[x] = w == 0 ? source_line[s] : blendArgb(source_line[s], source_line[s + 1], w);
  }
}

void PictureScaler::scaleRows(const std::uint32_t* source, int first_row, int end_row, std::uint32_t* out,
                              int out_pitch_px) {
  scaleRect(source, first_row, end_row, 0, area_w_px_, out, out_pitch_px);
}

// `out` is the top left of the whole output area, whatever part is asked for, and the pitch counts
// pixels, not bytes. Ranges are cut to the configured area, so configure must have run first.
void PictureScaler::scaleRect(const std::uint32_t* source, int first_row, int end_row, int first_col, int end_col,
                              std::uint32_t* out, int out_pitch_px) {
  first_row = std::max(0, first_row);
  end_row = std::min(end_row, ys_.size());
  first_col = std::max(0, first_col);
  end_col = std::min(end_col, area_w_px_);
  if (end_col <= first_col) return;
  // The source may have changed since the last call, and the columns with it.
  cache_row_[0] = cache_row_[1] = -1;
  // scaledRow reads these limits, so they are set before any row is fetched.
  cache_first_col_ = first_col;
  cache_end_col_ = end_col;
  const auto width_bytes = static_cast<std::size_t>(end_col - first_col) * sizeof(std::uint32_t);
  for (int y = first_row; y < end_row; ++y) {
    const auto i = static_cast<std::size_t>(y);
    const int s = ys_.first[i];
    const std::uint32_t w = ys_.next_weight_256[i];
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * out_pitch_px;
    // The copy below needs y > first_row, because the line above the range was not written by this
    // call and may hold an older picture.
    if (w == 0) {
      // A row like the one above it is a copy of it.
      if (y > first_row && ys_.first[i - 1] == s && ys_.next_weight_256[i - 1] == 0) {
        std::memcpy(line + first_col, line - out_pitch_px + first_col, width_bytes);
      } else {
        scaleLine(source + static_cast<std::ptrdiff_t>(s) * source_w_px_, first_col, end_col, line);
      }
      continue;
    }
    const std::uint32_t* upper = scaledRow(source, s);
    const std::uint32_t* lower = scaledRow(source, s + 1);
    blendRow(upper + first_col, lower + first_col, line + first_col, end_col - first_col, w);
  }
}

void PictureScaler::outputRowsOf(int first_source_row, int end_source_row, int& first_row, int& end_row) const {
  outputRangeOf(ys_, first_source_row, end_source_row, first_row, end_row);
}

void PictureScaler::outputColsOf(int first_source_col, int end_source_col, int& first_col, int& end_col) const {
  outputRangeOf(xs_, first_source_col, end_source_col, first_col, end_col);
}

}  // namespace sw

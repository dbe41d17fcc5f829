// SPDX-License-Identifier: MIT
// The sharp fit of the picture to the window.
#include "console/picture/picture_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sw {
namespace {

// Rows are blended in blocks of this many bytes: a loop of a known count, which the compiler
// works on many bytes at a time.
constexpr int kBlockBytes = 64;

// Each byte `take`/256 of the way from `a` to `b` (`keep` is 256 - `take`).
void blendBytes(const std::uint8_t* __restrict a, const std::uint8_t* __restrict b, std::uint8_t* __restrict o,
                int bytes, std::uint16_t keep, std::uint16_t take) {
  for (int i = 0; i < bytes; ++i) o[i] = static_cast<std::uint8_t>((a[i] * keep + b[i] * take) >> 8);
}

// `n` pixels `w`/256 of the way from `upper` to `lower`, channel by channel as blendArgb
// does: each byte of an opaque pair stays in 16 bits (at most 255 * 256) and the alpha
// byte comes out 255.
void blendRow(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t* out, int n, std::uint32_t w) {
  const auto keep = static_cast<std::uint16_t>(256 - w);
  const auto take = static_cast<std::uint16_t>(w);
  const auto* a = reinterpret_cast<const std::uint8_t*>(upper);
  const auto* b = reinterpret_cast<const std::uint8_t*>(lower);
  auto* o = reinterpret_cast<std::uint8_t*>(out);
  const int bytes = 4 * n;
  int i = 0;
  for (; i + kBlockBytes <= bytes; i += kBlockBytes) blendBytes(a + i, b + i, o + i, kBlockBytes, keep, take);
  blendBytes(a + i, b + i, o + i, bytes - i, keep, take);
}

// Output columns [first_col, end_col) of a row whose width is the source's `kFactor` times:
// each source pixel's colour repeated, nothing blended across.
template <int kFactor>
void widen(const std::uint8_t* __restrict numbers, const std::uint32_t* colours, int first_col, int end_col,
           std::uint32_t* __restrict out) {
  int x = first_col;
  for (; x < end_col && x % kFactor != 0; ++x) out[x] = colours[numbers[x / kFactor] & 15U];
  for (; x + kFactor <= end_col; x += kFactor) {
    const std::uint32_t c = colours[numbers[x / kFactor] & 15U];
    for (int k = 0; k < kFactor; ++k) out[x + k] = c;
  }
  for (; x < end_col; ++x) out[x] = colours[numbers[x / kFactor] & 15U];
}

// Per source pixel of one axis, the output pixels that read it.
void readersOf(const AxisMap& map, int source_px, std::vector<int>& first, std::vector<int>& end) {
  first.assign(static_cast<std::size_t>(std::max(0, source_px)), map.size());
  end.assign(first.size(), 0);
  const auto reads = [&](int s, int o) {
    if (s < 0 || s >= source_px) return;
    const auto i = static_cast<std::size_t>(s);
    first[i] = std::min(first[i], o);
    end[i] = std::max(end[i], o + 1);
  };
  for (int o = 0; o < map.size(); ++o) {
    const auto i = static_cast<std::size_t>(o);
    reads(map.first[i], o);
    if (map.nextWeight256[i] != 0) reads(map.first[i] + 1, o);
  }
}

// The output pixels of one axis that read any source pixel in [first_source, end_source).
// Both tables grow with the source pixel (the map runs one way), so the first source pixel
// read and the last one read give the range.
void outputRangeOf(const std::vector<int>& readers_first, const std::vector<int>& readers_end, int first_source,
                   int end_source, int& first, int& end) {
  first = 0;
  end = 0;
  const int source_px = static_cast<int>(readers_first.size());
  int low = std::max(0, first_source);
  int high = std::min(end_source, source_px) - 1;
  while (low <= high && readers_end[static_cast<std::size_t>(low)] == 0) ++low;
  while (high >= low && readers_end[static_cast<std::size_t>(high)] == 0) --high;
  if (low > high) return;
  first = readers_first[static_cast<std::size_t>(low)];
  end = readers_end[static_cast<std::size_t>(high)];
}

}  // namespace

int coveringFactor(int source_px, int output_px) {
  if (source_px <= 0 || output_px <= 0) return 1;
  return std::max(1, (output_px + source_px - 1) / source_px);
}

AxisMap axisMap(int source_px, int output_px, int factor) {
  AxisMap map;
  if (source_px <= 0 || output_px <= 0) return map;
  factor = std::max(1, factor);
  const long long enlarged = static_cast<long long>(source_px) * factor;
  map.first.resize(static_cast<std::size_t>(output_px));
  map.nextWeight256.resize(static_cast<std::size_t>(output_px));
  for (int o = 0; o < output_px; ++o) {
    // Where the centre of output pixel o falls on the enlarged picture, in its pixels.
    const double at = (o + 0.5) * static_cast<double>(enlarged) / output_px - 0.5;
    const double clamped = std::clamp(at, 0.0, static_cast<double>(enlarged - 1));
    const auto e0 = static_cast<long long>(std::floor(clamped));
    const long long e1 = std::min(e0 + 1, enlarged - 1);
    const double t = clamped - static_cast<double>(e0);
    const auto s0 = static_cast<int>(e0 / factor);
    const auto s1 = static_cast<int>(e1 / factor);
    map.first[static_cast<std::size_t>(o)] = s0;
    // Inside one enlarged source pixel both neighbours are the same colour: no blend.
    map.nextWeight256[static_cast<std::size_t>(o)] =
        s1 == s0 ? 0U : static_cast<std::uint32_t>(std::lround(t * 256));
  }
  return map;
}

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
  xs_ = axisMap(source_w_px, area_w_px, coveringFactor(source_w_px, area_w_px));
  ys_ = axisMap(source_h_px, area_h_px, coveringFactor(source_h_px, area_h_px));
  const int x_covering = coveringFactor(source_w_px, area_w_px);
  x_factor_ = x_covering * source_w_px == area_w_px ? x_covering : 0;
  x_next_.resize(xs_.first.size());
  for (std::size_t x = 0; x < x_next_.size(); ++x) x_next_[x] = xs_.first[x] + (xs_.nextWeight256[x] != 0 ? 1 : 0);
  readersOf(xs_, source_w_px, col_readers_first_, col_readers_end_);
  readersOf(ys_, source_h_px, row_readers_first_, row_readers_end_);
  line_.assign(static_cast<std::size_t>(std::max(0, source_w_px)), 0);
  for (auto& kept : kept_) kept.assign(static_cast<std::size_t>(std::max(0, area_w_px)), 0);
  kept_row_[0] = kept_row_[1] = -1;
}

const std::uint32_t* PictureScaler::across(const std::uint8_t* source, int row) {
  for (int k = 0; k < 2; ++k) {
    if (kept_row_[k] == row) {
      kept_next_ = 1 - k;
      return kept_[k].data();
    }
  }
  const std::uint8_t* numbers = source + static_cast<std::ptrdiff_t>(row) * source_w_px_;
  const auto span = static_cast<std::size_t>(end_source_col_ - first_source_col_);
  for (int k = 0; k < 2; ++k) {
    if (kept_row_[k] >= 0 &&
        std::memcmp(numbers + first_source_col_,
                    source + static_cast<std::ptrdiff_t>(kept_row_[k]) * source_w_px_ + first_source_col_, span) == 0) {
      kept_row_[k] = row;
      kept_next_ = 1 - k;
      return kept_[k].data();
    }
  }
  const int k = kept_next_;
  kept_next_ = 1 - k;
  kept_row_[k] = row;
  std::uint32_t* out = kept_[k].data();
  switch (x_factor_) {
    case 1: widen<1>(numbers, colours_.data(), first_col_, end_col_, out); return out;
    case 2: widen<2>(numbers, colours_.data(), first_col_, end_col_, out); return out;
    case 3: widen<3>(numbers, colours_.data(), first_col_, end_col_, out); return out;
    case 4: widen<4>(numbers, colours_.data(), first_col_, end_col_, out); return out;
    default: break;
  }
  std::uint32_t* line = line_.data();
  for (int s = first_source_col_; s < end_source_col_; ++s) line[s] = colours_[numbers[s] & 15U];
  const int* first = xs_.first.data();
  const int* next = x_next_.data();
  const std::uint32_t* weight = xs_.nextWeight256.data();
  for (int x = first_col_; x < end_col_; ++x) {
    out[x] = weight[x] == 0 ? line[first[x]] : blendArgb(line[first[x]], line[next[x]], weight[x]);
  }
  return out;
}

void PictureScaler::scaleRows(const std::uint8_t* source, const std::array<std::uint32_t, 16>& colours,
                              int first_row, int end_row, std::uint32_t* out, int out_pitch_px) {
  scaleRect(source, colours, first_row, end_row, 0, area_w_px_, out, out_pitch_px);
}

void PictureScaler::scaleRect(const std::uint8_t* source, const std::array<std::uint32_t, 16>& colours,
                              int first_row, int end_row, int first_col, int end_col, std::uint32_t* out,
                              int out_pitch_px) {
  first_row = std::max(0, first_row);
  end_row = std::min(end_row, ys_.size());
  first_col = std::max(0, first_col);
  end_col = std::min(end_col, area_w_px_);
  if (end_col <= first_col || end_row <= first_row) return;
  // The source, its colours and the columns may differ from the last call's: nothing kept.
  colours_ = colours;
  first_col_ = first_col;
  end_col_ = end_col;
  first_source_col_ = xs_.first[static_cast<std::size_t>(first_col)];
  end_source_col_ = x_next_[static_cast<std::size_t>(end_col - 1)] + 1;
  kept_row_[0] = kept_row_[1] = -1;
  const int n = end_col - first_col;
  for (int y = first_row; y < end_row; ++y) {
    const int s = ys_.first[static_cast<std::size_t>(y)];
    const std::uint32_t w = ys_.nextWeight256[static_cast<std::size_t>(y)];
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * out_pitch_px + first_col;
    const std::uint32_t* upper = across(source, s) + first_col;
    const std::uint32_t* lower = w == 0 ? upper : across(source, s + 1) + first_col;
    if (lower == upper) {
      std::memcpy(line, upper, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
    } else {
      blendRow(upper, lower, line, n, w);
    }
  }
}

void PictureScaler::outputRowsOf(int first_source_row, int end_source_row, int& first_row, int& end_row) const {
  outputRangeOf(row_readers_first_, row_readers_end_, first_source_row, end_source_row, first_row, end_row);
}

void PictureScaler::outputColsOf(int first_source_col, int end_source_col, int& first_col, int& end_col) const {
  outputRangeOf(col_readers_first_, col_readers_end_, first_source_col, end_source_col, first_col, end_col);
}

}  // namespace sw

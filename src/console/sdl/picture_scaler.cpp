// SPDX-License-Identifier: MIT
// The sharp fit of the picture to the window.
#include "console/sdl/picture_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sw {
namespace {

// Loops run over blocks of this many pixels, so the compiler works several at a time.
constexpr int kBlockPx = 8;

void blendRow(const std::uint32_t* __restrict upper, const std::uint32_t* __restrict lower,
              std::uint32_t* __restrict out, int n, std::uint32_t w) {
  int x = 0;
#if defined(__SSE2__)
  // Four pixels at a time, each channel in 16 bits: a * (256 - w) + b * w stays below 65536,
  // so this is blendArgb to the bit.
  const __m128i zero = _mm_setzero_si128();
  const __m128i keep = _mm_set1_epi16(static_cast<short>(256 - w));
  const __m128i take = _mm_set1_epi16(static_cast<short>(w));
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000U));
  for (; x + 4 <= n; x += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + x));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + x));
    const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), keep),
                                                    _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), take)),
                                      8);
    const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), keep),
                                                    _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), take)),
                                      8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
  }
#else
  for (; x + kBlockPx <= n; x += kBlockPx) {
    for (int k = 0; k < kBlockPx; ++k) out[x + k] = blendArgb(upper[x + k], lower[x + k], w);
  }
#endif
  for (; x < n; ++x) out[x] = blendArgb(upper[x], lower[x], w);
}

// `n` source pixels, each repeated `kFactor` times.
template <int kFactor>
void widenWhole(const std::uint32_t* __restrict in, int n, std::uint32_t* __restrict to) {
  for (int s = 0; s < n; ++s) {
    for (int k = 0; k < kFactor; ++k) to[kFactor * s + k] = in[s];
  }
}

// Output columns [first_col, end_col) of a line widened `factor` times without smoothing.
void widen(const std::uint32_t* __restrict source_line, int first_col, int end_col, int factor,
           std::uint32_t* __restrict out) {
  if (factor == 1) {
    std::memcpy(out + first_col, source_line + first_col,
                static_cast<std::size_t>(end_col - first_col) * sizeof(std::uint32_t));
    return;
  }
  if (factor == 2) {
    if (first_col < end_col && first_col % 2 != 0) {
      out[first_col] = source_line[first_col / 2];
      ++first_col;
    }
    if (first_col < end_col && end_col % 2 != 0) {
      out[end_col - 1] = source_line[(end_col - 1) / 2];
      --end_col;
    }
    const int n = (end_col - first_col) / 2;
    const std::uint32_t* in = source_line + first_col / 2;
    std::uint32_t* to = out + first_col;
    int s = 0;
    for (; s + kBlockPx <= n; s += kBlockPx) {
      for (int k = 0; k < kBlockPx; ++k) {
        to[2 * (s + k)] = in[s + k];
        to[2 * (s + k) + 1] = in[s + k];
      }
    }
    for (; s < n; ++s) to[2 * s] = to[2 * s + 1] = in[s];
    return;
  }
  // The ends, where a source pixel may be cut; then whole source pixels, each repeated.
  while (first_col < end_col && first_col % factor != 0) {
    out[first_col] = source_line[first_col / factor];
    ++first_col;
  }
  while (end_col > first_col && end_col % factor != 0) {
    --end_col;
    out[end_col] = source_line[end_col / factor];
  }
  const int n = (end_col - first_col) / factor;
  const std::uint32_t* in = source_line + first_col / factor;
  std::uint32_t* to = out + first_col;
  switch (factor) {
    case 3: widenWhole<3>(in, n, to); break;
    case 4: widenWhole<4>(in, n, to); break;
    case 5: widenWhole<5>(in, n, to); break;
    case 6: widenWhole<6>(in, n, to); break;
    default:
      for (int k = 0; k < n; ++k) std::fill(to + k * factor, to + (k + 1) * factor, in[k]);
      break;
  }
}

// Whether two source rows hold the same pixels in columns [first, end): blending them
// changes nothing, so the blend is skipped (blank lines of text, plain areas).
bool sameRows(const std::uint32_t* a, const std::uint32_t* b, int first, int end) {
  return std::memcmp(a + first, b + first, static_cast<std::size_t>(end - first) * sizeof(std::uint32_t)) == 0;
}

// What the output row above was made from (two source rows and the lower one's weight), over
// source columns [first, end): a row made from pixels like those is a copy of the row above.
class RowAbove {
 public:
  RowAbove(int first, int end) : first_(first), end_(end) {}

  // The weight to blend `upper` and `lower` with: none when the two hold the same pixels.
  std::uint32_t weightFor(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t w) const {
    return w != 0 && sameRows(upper, lower, first_, end_) ? 0 : w;
  }

  bool sameAs(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t w) const {
    return upper_ != nullptr && w == weight_ &&
           (upper == upper_ || sameRows(upper, upper_, first_, end_)) &&
           (w == 0 || lower == lower_ || sameRows(lower, lower_, first_, end_));
  }

  void remember(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t w) {
    upper_ = upper;
    lower_ = lower;
    weight_ = w;
  }

 private:
  int first_ = 0;
  int end_ = 0;
  const std::uint32_t* upper_ = nullptr;
  const std::uint32_t* lower_ = nullptr;
  std::uint32_t weight_ = 0;
};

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
void outputRangeOf(const std::vector<int>& readers_first, const std::vector<int>& readers_end, int first_source,
                   int end_source, int& first, int& end) {
  first = 0;
  end = 0;
  bool any = false;
  const int source_px = static_cast<int>(readers_first.size());
  for (int s = std::max(0, first_source); s < std::min(end_source, source_px); ++s) {
    const auto i = static_cast<std::size_t>(s);
    if (readers_end[i] == 0) continue;
    first = any ? std::min(first, readers_first[i]) : readers_first[i];
    end = std::max(end, readers_end[i]);
    any = true;
  }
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
  x_factor_ = coveringFactor(source_w_px, area_w_px);
  x_exact_ = x_factor_ * source_w_px == area_w_px;
  xs_ = axisMap(source_w_px, area_w_px, x_factor_);
  ys_ = axisMap(source_h_px, area_h_px, coveringFactor(source_h_px, area_h_px));
  readersOf(xs_, source_w_px, col_readers_first_, col_readers_end_);
  readersOf(ys_, source_h_px, row_readers_first_, row_readers_end_);
  // Room past the end for the four-pixel stores of the last piece.
  for (auto& row : cache_) row.assign(static_cast<std::size_t>(std::max(0, area_w_px)) + 4, 0);
  pieces_.clear();
  for (int o = 0; o < xs_.size(); ++o) {
    const auto i = static_cast<std::size_t>(o);
    const int source = xs_.first[i];
    const std::uint32_t w = xs_.nextWeight256[i];
    if (w != 0) {
      pieces_.push_back(Piece{o, source, -static_cast<int>(w)});
    } else if (!pieces_.empty() && pieces_.back().run > 0 && pieces_.back().source == source) {
      ++pieces_.back().run;
    } else {
      pieces_.push_back(Piece{o, source, 1});
    }
  }
  cache_row_[0] = cache_row_[1] = -1;
  blended_.assign(static_cast<std::size_t>(std::max(0, source_w_px)), 0);
}

const std::uint32_t* PictureScaler::scaledRow(const std::uint32_t* source, int row) {
  // The row used last is kept: the one used before it goes first.
  for (int k = 0; k < 2; ++k) {
    if (cache_row_[k] == row) {
      cache_next_ = 1 - k;
      return cache_[k].data();
    }
  }
  const std::uint32_t* line = source + static_cast<std::ptrdiff_t>(row) * source_w_px_;
  // A row like a cached one (a blank line of text, a plain area) scales to the same pixels.
  for (int k = 0; k < 2; ++k) {
    if (cache_row_[k] >= 0 &&
        sameRows(line, source + static_cast<std::ptrdiff_t>(cache_row_[k]) * source_w_px_, cache_first_source_col_,
                 cache_end_source_col_)) {
      cache_row_[k] = row;
      cache_next_ = 1 - k;
      return cache_[k].data();
    }
  }
  const int k = cache_next_;
  cache_next_ = 1 - cache_next_;
  cache_row_[k] = row;
  scaleLine(line, cache_first_col_, cache_end_col_, cache_[k].data());
  return cache_[k].data();
}

void PictureScaler::scaleLine(const std::uint32_t* source_line, int first_col, int end_col,
                              std::uint32_t* out) const {
  if (x_exact_) {
    widen(source_line, first_col, end_col, x_factor_, out);
    return;
  }
#if defined(__SSE2__)
  if (first_col == 0 && end_col == area_w_px_) {
    // The whole width by its pieces: a source pixel repeated is stored four at a time (past
    // its end, where the pieces after it write over), a blended pixel on its own.
    for (const Piece& piece : pieces_) {
      std::uint32_t* to = out + piece.out;
      if (piece.run > 0) {
        const __m128i v = _mm_set1_epi32(static_cast<int>(source_line[piece.source]));
        for (int k = 0; k < piece.run; k += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), v);
      } else {
        *to = blendArgb(source_line[piece.source], source_line[piece.source + 1],
                        static_cast<std::uint32_t>(-piece.run));
      }
    }
    return;
  }
#endif
  for (int x = first_col; x < end_col; ++x) {
    const auto i = static_cast<std::size_t>(x);
    const int s = xs_.first[i];
    const std::uint32_t w = xs_.nextWeight256[i];
    out[x] = w == 0 ? source_line[s] : blendArgb(source_line[s], source_line[s + 1], w);
  }
}

void PictureScaler::scaleRows(const std::uint32_t* source, int first_row, int end_row, std::uint32_t* out,
                              int out_pitch_px) {
  scaleRect(source, first_row, end_row, 0, area_w_px_, out, out_pitch_px);
}

void PictureScaler::scaleRectExactWidth(const std::uint32_t* source, int first_row, int end_row, int first_col,
                                        int end_col, std::uint32_t* out, int out_pitch_px) {
  const int f = x_factor_;
  const int first_source_col = first_col / f;
  const int end_source_col = (end_col - 1) / f + 1;
  const auto width_bytes = static_cast<std::size_t>(end_col - first_col) * sizeof(std::uint32_t);
  RowAbove above(first_source_col, end_source_col);
  for (int y = first_row; y < end_row; ++y) {
    const auto i = static_cast<std::size_t>(y);
    const int s = ys_.first[i];
    const std::uint32_t* upper = source + static_cast<std::ptrdiff_t>(s) * source_w_px_;
    const std::uint32_t* lower = upper + source_w_px_;
    const std::uint32_t w = above.weightFor(upper, lower, ys_.nextWeight256[i]);
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * out_pitch_px;
    if (above.sameAs(upper, lower, w)) {
      std::memcpy(line + first_col, line - out_pitch_px + first_col, width_bytes);
    } else if (w == 0) {
      widen(upper, first_col, end_col, f, line);
    } else if (f == 1) {
      blendRow(upper + first_col, lower + first_col, line + first_col, end_col - first_col, w);
    } else {
      blendRow(upper + first_source_col, lower + first_source_col, blended_.data() + first_source_col,
               end_source_col - first_source_col, w);
      widen(blended_.data(), first_col, end_col, f, line);
    }
    above.remember(upper, lower, w);
  }
}

void PictureScaler::scaleRect(const std::uint32_t* source, int first_row, int end_row, int first_col, int end_col,
                              std::uint32_t* out, int out_pitch_px) {
  first_row = std::max(0, first_row);
  end_row = std::min(end_row, ys_.size());
  first_col = std::max(0, first_col);
  end_col = std::min(end_col, area_w_px_);
  if (end_col <= first_col || end_row <= first_row) return;
  if (x_exact_) {
    scaleRectExactWidth(source, first_row, end_row, first_col, end_col, out, out_pitch_px);
    return;
  }
  // The source columns these output columns read.
  const int first_source_col = xs_.first[static_cast<std::size_t>(first_col)];
  const int end_source_col = std::min(source_w_px_, xs_.first[static_cast<std::size_t>(end_col - 1)] + 2);
  // The source may have changed since the last call, and the columns with it.
  cache_row_[0] = cache_row_[1] = -1;
  cache_first_col_ = first_col;
  cache_end_col_ = end_col;
  cache_first_source_col_ = first_source_col;
  cache_end_source_col_ = end_source_col;
  const auto width_bytes = static_cast<std::size_t>(end_col - first_col) * sizeof(std::uint32_t);
  RowAbove above(first_source_col, end_source_col);
  for (int y = first_row; y < end_row; ++y) {
    const auto i = static_cast<std::size_t>(y);
    const int s = ys_.first[i];
    const std::uint32_t* upper = source + static_cast<std::ptrdiff_t>(s) * source_w_px_;
    const std::uint32_t* lower = upper + source_w_px_;
    const std::uint32_t w = above.weightFor(upper, lower, ys_.nextWeight256[i]);
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * out_pitch_px;
    if (above.sameAs(upper, lower, w)) {
      std::memcpy(line + first_col, line - out_pitch_px + first_col, width_bytes);
    } else if (w == 0) {
      std::memcpy(line + first_col, scaledRow(source, s) + first_col, width_bytes);
    } else {
      const std::uint32_t* scaled_upper = scaledRow(source, s);
      const std::uint32_t* scaled_lower = scaledRow(source, s + 1);
      blendRow(scaled_upper + first_col, scaled_lower + first_col, line + first_col, end_col - first_col, w);
    }
    above.remember(upper, lower, w);
  }
}

void PictureScaler::outputRowsOf(int first_source_row, int end_source_row, int& first_row, int& end_row) const {
  outputRangeOf(row_readers_first_, row_readers_end_, first_source_row, end_source_row, first_row, end_row);
}

void PictureScaler::outputColsOf(int first_source_col, int end_source_col, int& first_col, int& end_col) const {
  outputRangeOf(col_readers_first_, col_readers_end_, first_source_col, end_source_col, first_col, end_col);
}

}  // namespace sw

// SPDX-License-Identifier: MIT
// The sharp fit of the picture to the window.
#include "console/picture/picture_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#include <tmmintrin.h>
// Colours looked up sixteen pixels at a time by a byte shuffle, where the processor has one.
#define SW_SHUFFLE_LOOKUP 1
#endif

namespace sw {
namespace {

// Loops run over blocks of this many pixels, so the compiler works several at a time.
constexpr int kBlockPx = 8;
// Tables of every pair's blend are kept for at most this many weights.
constexpr std::size_t kMostPairTables = 32;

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

#if defined(SW_SHUFFLE_LOOKUP)
bool hasByteShuffle() {
  static const bool has = __builtin_cpu_supports("ssse3") != 0;
  return has;
}

// Source pixels [0, n) of `in` in colour, each `kFactor` (1 to 4) times into `out`: the 16
// colours as four planes of bytes (blue, green, red, alpha), sixteen pixels a shuffle each.
template <int kFactor>
__attribute__((target("ssse3"))) void colourByShuffle(const std::uint8_t* __restrict in, int n,
                                                      const std::uint8_t (&planes)[4][16],
                                                      const std::uint32_t* colours, std::uint32_t* __restrict out) {
  const __m128i blue = _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes[0]));
  const __m128i green = _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes[1]));
  const __m128i red = _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes[2]));
  const __m128i alpha = _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes[3]));
  const __m128i low = _mm_set1_epi8(0x0F);
  int s = 0;
  for (; s + 16 <= n; s += 16) {
    const __m128i number = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + s)), low);
    const __m128i b = _mm_shuffle_epi8(blue, number);
    const __m128i g = _mm_shuffle_epi8(green, number);
    const __m128i r = _mm_shuffle_epi8(red, number);
    const __m128i a = _mm_shuffle_epi8(alpha, number);
    const __m128i bg_low = _mm_unpacklo_epi8(b, g);
    const __m128i bg_high = _mm_unpackhi_epi8(b, g);
    const __m128i ra_low = _mm_unpacklo_epi8(r, a);
    const __m128i ra_high = _mm_unpackhi_epi8(r, a);
    const __m128i four[4] = {_mm_unpacklo_epi16(bg_low, ra_low), _mm_unpackhi_epi16(bg_low, ra_low),
                             _mm_unpacklo_epi16(bg_high, ra_high), _mm_unpackhi_epi16(bg_high, ra_high)};
    for (int k = 0; k < 4; ++k) {
      std::uint32_t* to = out + kFactor * (s + 4 * k);
      const auto store = [&to](__m128i words) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), words);
        to += 4;
      };
      const __m128i c = four[k];
      if constexpr (kFactor == 1) {
        store(c);
      } else if constexpr (kFactor == 2) {
        store(_mm_unpacklo_epi32(c, c));
        store(_mm_unpackhi_epi32(c, c));
      } else if constexpr (kFactor == 3) {
        store(_mm_shuffle_epi32(c, _MM_SHUFFLE(1, 0, 0, 0)));
        store(_mm_shuffle_epi32(c, _MM_SHUFFLE(2, 2, 1, 1)));
        store(_mm_shuffle_epi32(c, _MM_SHUFFLE(3, 3, 3, 2)));
      } else {
        static_assert(kFactor == 4);
        store(_mm_shuffle_epi32(c, _MM_SHUFFLE(0, 0, 0, 0)));
        store(_mm_shuffle_epi32(c, _MM_SHUFFLE(1, 1, 1, 1)));
        store(_mm_shuffle_epi32(c, _MM_SHUFFLE(2, 2, 2, 2)));
        store(_mm_shuffle_epi32(c, _MM_SHUFFLE(3, 3, 3, 3)));
      }
    }
  }
  for (; s < n; ++s) {
    for (int k = 0; k < kFactor; ++k) out[kFactor * s + k] = colours[in[s] & 15U];
  }
}
#endif

// Whether two source rows hold the same pixels in columns [first, end): blending them
// changes nothing, so the blend is skipped (blank lines of text, plain areas).
bool sameRows(const std::uint8_t* a, const std::uint8_t* b, int first, int end) {
  return std::memcmp(a + first, b + first, static_cast<std::size_t>(end - first)) == 0;
}

// Source columns [first, end) of one row in colour; `out` is indexed by source column.
void colourRow(const std::uint8_t* __restrict upper, const std::uint32_t* colours, int first, int end,
               std::uint32_t* __restrict out) {
  for (int s = first; s < end; ++s) out[s] = colours[upper[s] & 15U];
}

// Output columns [first_col, end_col) of a row widened `kFactor` times (0: `factor` times),
// each source column's colour given by `pixel`: looked up and stored in one pass.
template <int kFactor, class Pixel>
void widenFrom(Pixel pixel, int first_col, int end_col, int factor, std::uint32_t* __restrict out) {
  const int f = kFactor != 0 ? kFactor : factor;
  // The ends, where a source pixel may be cut; then whole source pixels, each repeated.
  while (first_col < end_col && first_col % f != 0) {
    out[first_col] = pixel(first_col / f);
    ++first_col;
  }
  while (end_col > first_col && end_col % f != 0) {
    --end_col;
    out[end_col] = pixel(end_col / f);
  }
  for (int s = first_col / f; s < end_col / f; ++s) {
    const std::uint32_t c = pixel(s);
    std::uint32_t* to = out + static_cast<std::ptrdiff_t>(s) * f;
    if constexpr (kFactor == 2) {
      const std::uint64_t both = c | (std::uint64_t{c} << 32);
      std::memcpy(to, &both, sizeof both);
    } else {
      for (int k = 0; k < f; ++k) to[k] = c;
    }
  }
}

template <class Pixel>
void widenFrom(Pixel pixel, int first_col, int end_col, int factor, std::uint32_t* __restrict out) {
  switch (factor) {
    case 1: widenFrom<1>(pixel, first_col, end_col, 1, out); break;
    case 2: widenFrom<2>(pixel, first_col, end_col, 2, out); break;
    case 3: widenFrom<3>(pixel, first_col, end_col, 3, out); break;
    case 4: widenFrom<4>(pixel, first_col, end_col, 4, out); break;
    case 5: widenFrom<5>(pixel, first_col, end_col, 5, out); break;
    case 6: widenFrom<6>(pixel, first_col, end_col, 6, out); break;
    default: widenFrom<0>(pixel, first_col, end_col, factor, out); break;
  }
}

// What the output row above was made from (two source rows and the lower one's weight), over
// source columns [first, end): a row made from pixels like those is a copy of the row above.
class RowAbove {
 public:
  RowAbove(int first, int end) : first_(first), end_(end) {}

  // The weight to blend `upper` and `lower` with: none when the two hold the same pixels.
  std::uint32_t weightFor(const std::uint8_t* upper, const std::uint8_t* lower, std::uint32_t w) const {
    return w != 0 && sameRows(upper, lower, first_, end_) ? 0 : w;
  }

  bool sameAs(const std::uint8_t* upper, const std::uint8_t* lower, std::uint32_t w) const {
    return upper_ != nullptr && w == weight_ &&
           (upper == upper_ || sameRows(upper, upper_, first_, end_)) &&
           (w == 0 || lower == lower_ || sameRows(lower, lower_, first_, end_));
  }

  void remember(const std::uint8_t* upper, const std::uint8_t* lower, std::uint32_t w) {
    upper_ = upper;
    lower_ = lower;
    weight_ = w;
  }

 private:
  int first_ = 0;
  int end_ = 0;
  const std::uint8_t* upper_ = nullptr;
  const std::uint8_t* lower_ = nullptr;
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
  x_factor_ = coveringFactor(source_w_px, area_w_px);
  x_exact_ = x_factor_ * source_w_px == area_w_px;
  xs_ = axisMap(source_w_px, area_w_px, x_factor_);
  ys_ = axisMap(source_h_px, area_h_px, coveringFactor(source_h_px, area_h_px));
  y_exact_ = std::all_of(ys_.nextWeight256.begin(), ys_.nextWeight256.end(), [](std::uint32_t w) { return w == 0; });
  readersOf(xs_, source_w_px, col_readers_first_, col_readers_end_);
  readersOf(ys_, source_h_px, row_readers_first_, row_readers_end_);
  // One pair table for each weight either axis uses, while they are few (the sizes a window
  // takes most: whole multiples and their neighbours); else every blend is worked out.
  weight_slot_.fill(0);
  slot_weight_.assign(1, 0);
  for (const AxisMap* map : {&xs_, &ys_}) {
    for (const std::uint32_t w : map->nextWeight256) {
      if (w != 0 && weight_slot_[w] == 0) {
        weight_slot_[w] = static_cast<std::uint8_t>(std::min<std::size_t>(slot_weight_.size(), 255));
        slot_weight_.push_back(w);
      }
    }
  }
  if (slot_weight_.size() > kMostPairTables + 1) {
    weight_slot_.fill(0);
    slot_weight_.assign(1, 0);
  }
  pair_tables_.assign(slot_weight_.size(), {});
  colours_made_ = false;
  for (auto& row : cache_) row.assign(static_cast<std::size_t>(std::max(0, area_w_px)), 0);
  made_.assign(static_cast<std::size_t>(std::max(0, area_w_px)), 0);
  pieces_.clear();
  for (int o = 0; o < xs_.size(); ++o) {
    const auto i = static_cast<std::size_t>(o);
    const int source = xs_.first[i];
    const std::uint32_t w = xs_.nextWeight256[i];
    if (w != 0) {
      pieces_.push_back(Piece{o, source, 0, w, pairs(w)});
    } else if (!pieces_.empty() && pieces_.back().run > 0 && pieces_.back().source == source) {
      ++pieces_.back().run;
    } else {
      pieces_.push_back(Piece{o, source, 1, 0, nullptr});
    }
  }
  period_px_ = 0;
  if (!x_exact_ && source_w_px % 2 == 0 && area_w_px * 2 % source_w_px == 0) {
    const int q = area_w_px * 2 / source_w_px;
    bool periodic = true;
    for (int o = 0; o < xs_.size() && periodic; ++o) {
      const auto i = static_cast<std::size_t>(o);
      const auto r = static_cast<std::size_t>(o % q);
      const int within = xs_.first[i] - 2 * (o / q);
      periodic = within == xs_.first[r] && xs_.nextWeight256[i] == xs_.nextWeight256[r] && within >= 0 &&
                 within + (xs_.nextWeight256[i] != 0 ? 1 : 0) <= 1;
    }
    if (periodic) {
      period_px_ = q;
      period_stride_ = (q + 3) & ~3;
    }
  }
  period_table_.assign(period_px_ > 0 ? static_cast<std::size_t>(period_stride_) * 256 : 0, 0);
  cache_row_[0] = cache_row_[1] = -1;
  line_.assign(static_cast<std::size_t>(std::max(0, source_w_px)), 0);
  upper_line_.assign(line_.size(), 0);
  lower_line_.assign(line_.size(), 0);
}

std::uint32_t PictureScaler::blendPair(std::uint32_t w, unsigned upper, unsigned lower) const {
  upper &= 15U;
  lower &= 15U;
  const std::uint32_t* table = pairs(w);
  return table != nullptr ? table[(upper << 4) | lower] : blendArgb(colours_[upper], colours_[lower], w);
}

void PictureScaler::useColours(const std::array<std::uint32_t, 16>& colours) {
  if (colours_made_ && colours == colours_) return;
  colours_ = colours;
  colours_made_ = true;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    for (std::size_t channel = 0; channel < 4; ++channel) {
      planes_[channel][i] = static_cast<std::uint8_t>(colours[i] >> (8 * channel));
    }
  }
  // Rows cached across were made in the old colours.
  cache_row_[0] = cache_row_[1] = -1;
  for (std::size_t slot = 1; slot < slot_weight_.size(); ++slot) {
    std::array<std::uint32_t, 256>& table = pair_tables_[slot];
    for (unsigned upper = 0; upper < 16; ++upper) {
      for (unsigned lower = 0; lower < 16; ++lower) {
        table[(upper << 4) | lower] = blendArgb(colours[upper], colours[lower], slot_weight_[slot]);
      }
    }
  }
  for (unsigned key = 0; key < 256 && period_px_ > 0; ++key) {
    const std::uint32_t two[2] = {colours[key >> 4], colours[key & 15U]};
    std::uint32_t* made = period_table_.data() + static_cast<std::ptrdiff_t>(key) * period_stride_;
    for (int r = 0; r < period_px_; ++r) {
      const auto i = static_cast<std::size_t>(r);
      const std::uint32_t w = xs_.nextWeight256[i];
      made[r] = w == 0 ? two[xs_.first[i]] : blendArgb(two[0], two[1], w);
    }
  }
}

const std::uint32_t* PictureScaler::scaledRow(const std::uint8_t* source, int row) {
  // The row used last is kept: the one used before it goes first.
  for (int k = 0; k < 2; ++k) {
    if (cache_row_[k] == row) {
      cache_next_ = 1 - k;
      return cache_[k].data();
    }
  }
  const std::uint8_t* line = source + static_cast<std::ptrdiff_t>(row) * source_w_px_;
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

void PictureScaler::scaleLine(const std::uint8_t* source_line, int first_col, int end_col,
                              std::uint32_t* out) const {
  if (first_col == 0 && end_col == area_w_px_ && period_px_ > 0) {
    // The whole width two source pixels at a time, each pair's output pixels from the table
    // (four at a time, past the pair's end where the next pair writes over; the last exact).
    const int pairs_across = source_w_px_ / 2;
    for (int k = 0; k < pairs_across; ++k) {
      const unsigned key = ((source_line[2 * k] & 15U) << 4) | (source_line[2 * k + 1] & 15U);
      const std::uint32_t* made = period_table_.data() + static_cast<std::ptrdiff_t>(key) * period_stride_;
      std::uint32_t* to = out + static_cast<std::ptrdiff_t>(k) * period_px_;
#if defined(__SSE2__)
      if (k + 1 < pairs_across) {
        for (int j = 0; j < period_px_; j += 4) {
          _mm_storeu_si128(reinterpret_cast<__m128i*>(to + j), _mm_loadu_si128(reinterpret_cast<const __m128i*>(made + j)));
        }
        continue;
      }
#endif
      std::memcpy(to, made, static_cast<std::size_t>(period_px_) * sizeof(std::uint32_t));
    }
    return;
  }
#if defined(__SSE2__)
  if (first_col == 0 && end_col == area_w_px_) {
    // The whole width by its pieces: a source pixel repeated is stored four at a time (past
    // its end, where the pieces after it write over; never past the row's end), a blended
    // pixel on its own.
    for (const Piece& piece : pieces_) {
      std::uint32_t* to = out + piece.out;
      const unsigned here = source_line[piece.source] & 15U;
      if (piece.run > 0) {
        const std::uint32_t colour = colours_[here];
        if (piece.out + ((piece.run + 3) & ~3) <= end_col) {
          const __m128i v = _mm_set1_epi32(static_cast<int>(colour));
          for (int k = 0; k < piece.run; k += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), v);
        } else {
          std::fill(to, to + piece.run, colour);
        }
      } else {
        const unsigned next = source_line[piece.source + 1] & 15U;
        *to = piece.pairs != nullptr ? piece.pairs[(here << 4) | next]
                                     : blendArgb(colours_[here], colours_[next], piece.weight);
      }
    }
    return;
  }
#endif
  for (int x = first_col; x < end_col; ++x) {
    const auto i = static_cast<std::size_t>(x);
    const int s = xs_.first[i];
    const std::uint32_t w = xs_.nextWeight256[i];
    out[x] = w == 0 ? colours_[source_line[s] & 15U] : blendPair(w, source_line[s], source_line[s + 1]);
  }
}

void PictureScaler::scaleRows(const std::uint8_t* source, const std::array<std::uint32_t, 16>& colours,
                              int first_row, int end_row, std::uint32_t* out, int out_pitch_px) {
  scaleRect(source, colours, first_row, end_row, 0, area_w_px_, out, out_pitch_px);
}

bool PictureScaler::byteShuffles() {
#if defined(SW_SHUFFLE_LOOKUP)
  return hasByteShuffle();
#else
  return false;
#endif
}

bool PictureScaler::shuffled(const std::uint8_t* upper, const std::uint8_t* lower, std::uint32_t w,
                             int first_source_col, int end_source_col, std::uint32_t* made) const {
#if defined(SW_SHUFFLE_LOOKUP)
  const int f = x_factor_;
  if (f < 1 || f > 4 || !hasByteShuffle()) return false;
  // The source columns' output pixels, whole: a cut pixel at either end is made whole in the
  // row made aside (it has room: the output is f times the source across).
  const int n = end_source_col - first_source_col;
  std::uint32_t* to = made + static_cast<std::ptrdiff_t>(first_source_col) * f;
  switch (f) {
    case 1: colourByShuffle<1>(upper + first_source_col, n, planes_, colours_.data(), to); break;
    case 2: colourByShuffle<2>(upper + first_source_col, n, planes_, colours_.data(), to); break;
    case 3: colourByShuffle<3>(upper + first_source_col, n, planes_, colours_.data(), to); break;
    default: colourByShuffle<4>(upper + first_source_col, n, planes_, colours_.data(), to); break;
  }
  if (w == 0) return true;
  // Blended with the row below: the same but where the two rows differ, found sixteen
  // columns at a time.
  const auto blendAt = [&](int s) {
    const std::uint32_t c = blendPair(w, upper[s], lower[s]);
    for (int k = 0; k < f; ++k) made[f * s + k] = c;
  };
  int s = first_source_col;
  for (; s + 16 <= end_source_col; s += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + s));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + s));
    for (unsigned differ = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b))) & 0xFFFFU; differ != 0;
         differ &= differ - 1) {
      blendAt(s + __builtin_ctz(differ));
    }
  }
  for (; s < end_source_col; ++s) {
    if (upper[s] != lower[s]) blendAt(s);
  }
  return true;
#else
  (void)upper;
  (void)lower;
  (void)w;
  (void)first_source_col;
  (void)end_source_col;
  (void)made;
  return false;
#endif
}

void PictureScaler::scaleRectExactWidth(const std::uint8_t* source, int first_row, int end_row, int first_col,
                                        int end_col, std::uint32_t* out, int out_pitch_px) {
  const int f = x_factor_;
  const int first_source_col = first_col / f;
  const int end_source_col = (end_col - 1) / f + 1;
  const auto width_bytes = static_cast<std::size_t>(end_col - first_col) * sizeof(std::uint32_t);
  // Each row is made in a row of its own, then copied into the window's: the window's pixels
  // are written by whole lines, without reading them first. Rows that are not widened and
  // are made by byte shuffles go straight in: the shuffles write whole lines too.
  const bool straight = f == 1 && byteShuffles();
  const std::uint32_t* last = nullptr;  // the row above as made
  RowAbove above(first_source_col, end_source_col);
  for (int y = first_row; y < end_row; ++y) {
    const auto i = static_cast<std::size_t>(y);
    const int s = ys_.first[i];
    const std::uint8_t* upper = source + static_cast<std::ptrdiff_t>(s) * source_w_px_;
    const std::uint8_t* lower = upper + source_w_px_;
    const std::uint32_t w = above.weightFor(upper, lower, ys_.nextWeight256[i]);
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * out_pitch_px;
    if (above.sameAs(upper, lower, w)) {
      std::memcpy(line + first_col, last + first_col, width_bytes);
      above.remember(upper, lower, w);
      continue;
    }
    std::uint32_t* made = straight ? line : made_.data();
    if (shuffled(upper, lower, w, first_source_col, end_source_col, made)) {
      // Made sixteen pixels at a time.
    } else if (w == 0) {
      const std::uint32_t* colours = colours_.data();
      widenFrom([=](int c) { return colours[upper[c] & 15U]; }, first_col, end_col, f, made);
    } else if (const std::uint32_t* table = pairs(w); table != nullptr) {
      widenFrom([=](int c) { return table[((upper[c] & 15U) << 4) | (lower[c] & 15U)]; }, first_col, end_col, f, made);
    } else {
      colourRow(upper, colours_.data(), first_source_col, end_source_col, upper_line_.data());
      colourRow(lower, colours_.data(), first_source_col, end_source_col, lower_line_.data());
      blendRow(upper_line_.data() + first_source_col, lower_line_.data() + first_source_col,
               line_.data() + first_source_col, end_source_col - first_source_col, w);
      widen(line_.data(), first_col, end_col, f, made);
    }
    if (made != line) std::memcpy(line + first_col, made + first_col, width_bytes);
    last = made;
    above.remember(upper, lower, w);
  }
}

void PictureScaler::scaleRect(const std::uint8_t* source, const std::array<std::uint32_t, 16>& colours,
                              int first_row, int end_row, int first_col, int end_col, std::uint32_t* out,
                              int out_pitch_px) {
  first_row = std::max(0, first_row);
  end_row = std::min(end_row, ys_.size());
  first_col = std::max(0, first_col);
  end_col = std::min(end_col, area_w_px_);
  if (end_col <= first_col || end_row <= first_row) return;
  useColours(colours);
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
  // Each row is made in a row of its own (or found among the rows scaled across), then copied
  // into the window's: the window's pixels are written by whole lines, without reading them.
  const std::uint32_t* last = nullptr;  // the row above as made
  RowAbove above(first_source_col, end_source_col);
  for (int y = first_row; y < end_row; ++y) {
    const auto i = static_cast<std::size_t>(y);
    const int s = ys_.first[i];
    const std::uint8_t* upper = source + static_cast<std::ptrdiff_t>(s) * source_w_px_;
    const std::uint8_t* lower = upper + source_w_px_;
    const std::uint32_t w = above.weightFor(upper, lower, ys_.nextWeight256[i]);
    if (above.sameAs(upper, lower, w)) {
      // As the row above.
    } else if (w == 0 && y_exact_) {
      // No row is blended: none is needed again but as the row above.
      scaleLine(upper, first_col, end_col, made_.data());
      last = made_.data();
    } else if (w == 0) {
      last = scaledRow(source, s);
    } else {
      const std::uint32_t* scaled_upper = scaledRow(source, s);
      const std::uint32_t* scaled_lower = scaledRow(source, s + 1);
      blendRow(scaled_upper + first_col, scaled_lower + first_col, made_.data() + first_col, end_col - first_col, w);
      last = made_.data();
    }
    std::memcpy(out + static_cast<std::ptrdiff_t>(y) * out_pitch_px + first_col, last + first_col, width_bytes);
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

#pragma once
// SPDX-License-Identifier: MIT
// Fits the native picture to the window's 4:3 area and keeps it sharp: each axis is
// enlarged by the whole number that first covers the area, without smoothing, then smoothed
// down to the area, as two texture passes would do. Worked out as one table per axis, and
// only for the rows that changed, so a blinking cursor costs a few rows, not a frame. The
// picture comes as colour numbers: a pixel smoothed between two of them is looked up in a
// table of every pair's blend, made once per colours.

#include <array>
#include <cstdint>
#include <vector>

namespace sw {

// Per output pixel of one axis: the source pixel and how much of the next one joins it.
struct AxisMap {
  std::vector<int> first;
  std::vector<std::uint32_t> nextWeight256;  // 0 to 256

  int size() const { return static_cast<int>(first.size()); }
};

// `factor`: the whole-number enlargement in between (at least 1).
AxisMap axisMap(int source_px, int output_px, int factor);

// The whole number each axis is enlarged by before it is smoothed down.
int coveringFactor(int source_px, int output_px);

class PictureScaler {
 public:
  // Prepares the tables for a picture of this size shown in an area of that size.
  void configure(int source_w_px, int source_h_px, int area_w_px, int area_h_px);
  bool configuredFor(int source_w_px, int source_h_px, int area_w_px, int area_h_px) const;

  // Writes output rows [first_row, end_row) of the area from `source` (colour numbers 0 to
  // 15, pitch the source width) in `colours` (opaque 0xFFRRGGBB); `out` points at the area's top
  // left, `out_pitch_px` per row.
  void scaleRows(const std::uint8_t* source, const std::array<std::uint32_t, 16>& colours, int first_row,
                 int end_row, std::uint32_t* out, int out_pitch_px);
  // The same for the output columns [first_col, end_col) of those rows only.
  void scaleRect(const std::uint8_t* source, const std::array<std::uint32_t, 16>& colours, int first_row,
                 int end_row, int first_col, int end_col, std::uint32_t* out, int out_pitch_px);

  // The output rows that read any source row in [first_source_row, end_source_row).
  void outputRowsOf(int first_source_row, int end_source_row, int& first_row, int& end_row) const;
  // The output columns that read any source column in [first_source_col, end_source_col).
  void outputColsOf(int first_source_col, int end_source_col, int& first_col, int& end_col) const;

 private:
  // The blends of every two colours for these colours (made again only when they change).
  void useColours(const std::array<std::uint32_t, 16>& colours);
  // Every pair's blend `w`/256 of the way, by (upper << 4) | lower; none (the blend is
  // worked out each time) when the axes use too many weights to keep a table of each.
  const std::uint32_t* pairs(std::uint32_t w) const {
    return weight_slot_[w] == 0 ? nullptr : pair_tables_[weight_slot_[w]].data();
  }
  std::uint32_t blendPair(std::uint32_t w, unsigned upper, unsigned lower) const;
  // Whether this processor colours by byte shuffles.
  static bool byteShuffles();
  // A row of a width enlarged one to four whole times made by byte shuffles into `made` (at its output
  // columns), where the processor has them: false where it has not.
  bool shuffled(const std::uint8_t* upper, const std::uint8_t* lower, std::uint32_t w, int first_source_col,
                int end_source_col, std::uint32_t* made) const;
  // Output columns [first_col, end_col) of one source line; `out` is the output row's start.
  void scaleLine(const std::uint8_t* source_line, int first_col, int end_col, std::uint32_t* out) const;
  // Source row `row` scaled across the columns of the current call, from a small cache:
  // neighbouring output rows mostly blend the same two source rows.
  const std::uint32_t* scaledRow(const std::uint8_t* source, int row);
  // The rows of a width enlarged by a whole number: blended at the source width (where
  // nothing blends across, the order does not change a pixel), then widened.
  void scaleRectExactWidth(const std::uint8_t* source, int first_row, int end_row, int first_col, int end_col,
                           std::uint32_t* out, int out_pitch_px);

  int source_w_px_ = 0;
  int source_h_px_ = 0;
  int area_w_px_ = 0;
  int area_h_px_ = 0;
  AxisMap xs_;
  AxisMap ys_;
  int x_factor_ = 1;     // the horizontal enlargement
  bool x_exact_ = false;  // ... fills the width by itself: no blending across
  bool y_exact_ = false;  // no row is blended with the next
  std::vector<std::uint32_t> cache_[2];  // two source rows scaled across
  int cache_row_[2] = {-1, -1};
  int cache_next_ = 0;
  int cache_first_col_ = 0;  // the columns the cached rows hold
  int cache_end_col_ = 0;
  int cache_first_source_col_ = 0;  // ... and the source columns those read
  int cache_end_source_col_ = 0;
  // The output row across, left to right, as pieces: `run` output pixels of one source
  // pixel, or (`run` 0) one pixel blended `weight`/256 of the way to the next.
  struct Piece {
    int out;
    int source;
    int run;
    std::uint32_t weight;
    const std::uint32_t* pairs;  // its pair table, or none
  };
  std::vector<Piece> pieces_;
  // Where every two source pixels fill the same number of output pixels, reading only those
  // two (a width two and a half or four and a half times the source's): per two colour
  // numbers, the `period_px_` output pixels they make, `period_stride_` apart; else 0.
  int period_px_ = 0;
  int period_stride_ = 0;
  std::vector<std::uint32_t> period_table_;
  std::vector<std::uint32_t> made_;  // the output row last made
  std::vector<std::uint32_t> line_;  // one row at the source width, in colour
  std::vector<std::uint32_t> upper_line_;  // two rows in colour, to be blended
  std::vector<std::uint32_t> lower_line_;
  std::array<std::uint32_t, 16> colours_{};
  std::uint8_t planes_[4][16] = {};  // the same, byte by byte: blue, green, red, alpha
  bool colours_made_ = false;
  // Per weight (0 to 256) its pair table in pair_tables_; table 0 is unused.
  std::array<std::uint8_t, 257> weight_slot_{};
  std::vector<std::uint32_t> slot_weight_;
  std::vector<std::array<std::uint32_t, 256>> pair_tables_;
  // Per source row and column, the output rows and columns that read it: [first, end).
  std::vector<int> row_readers_first_;
  std::vector<int> row_readers_end_;
  std::vector<int> col_readers_first_;
  std::vector<int> col_readers_end_;
};

// One colour `w`/256 of the way from `a` to `b`, per channel; the result is opaque.
inline std::uint32_t blendArgb(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  const std::uint32_t v = 256 - w;
  const std::uint32_t rb = (((a & 0xFF00FFU) * v + (b & 0xFF00FFU) * w) >> 8) & 0xFF00FFU;
  const std::uint32_t g = (((a & 0x00FF00U) * v + (b & 0x00FF00U) * w) >> 8) & 0x00FF00U;
  return 0xFF000000U | rb | g;
}

}  // namespace sw

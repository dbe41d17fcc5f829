#pragma once
// SPDX-License-Identifier: MIT
// Fits the native picture to the window's 4:3 area and keeps it sharp: each axis is
// enlarged by the whole number that first covers the area, without smoothing, then smoothed
// down to the area, as two texture passes would do. Worked out as one table per axis, and
// only for the rectangles that changed, so a blinking cursor costs a few rows, not a frame.
// The picture comes as colour numbers and the colours they stand for.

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
  // 15, pitch the source width) in `colours` (opaque 0xFFRRGGBB); `out` points at the area's
  // top left, `out_pitch_px` per row.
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
  // Source row `row` scaled across the output columns of the current call. The last two
  // are kept: neighbouring output rows mostly blend the same two source rows, and a row
  // like a kept one (a blank line of text, a plain area) scales to the same pixels.
  const std::uint32_t* across(const std::uint8_t* source, int row);

  int source_w_px_ = 0;
  int source_h_px_ = 0;
  int area_w_px_ = 0;
  int area_h_px_ = 0;
  AxisMap xs_;
  AxisMap ys_;
  int x_factor_ = 0;  // the width is the source's this many times, nothing blended across (else 0)
  std::vector<int> x_next_;  // per output column, the source column blended in (its own where none is)
  std::array<std::uint32_t, 16> colours_{};
  // The current call's output columns [first_col_, end_col_), and the source columns they read.
  int first_col_ = 0;
  int end_col_ = 0;
  int first_source_col_ = 0;
  int end_source_col_ = 0;
  std::vector<std::uint32_t> line_;     // one source row in colour
  std::vector<std::uint32_t> kept_[2];  // two source rows scaled across
  int kept_row_[2] = {-1, -1};
  int kept_next_ = 0;  // the one to make again next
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

// The sharp fit of the picture to the window.
#include "display/sdl/picture_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sw {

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
  map.next_weight_256.resize(static_cast<std::size_t>(output_px));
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
    map.next_weight_256[static_cast<std::size_t>(o)] =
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
  upper_.assign(static_cast<std::size_t>(std::max(0, area_w_px)), 0);
  lower_.assign(static_cast<std::size_t>(std::max(0, area_w_px)), 0);
}

void PictureScaler::scaleLine(const std::uint32_t* source_line, std::uint32_t* out) const {
  const int n = xs_.size();
  for (int x = 0; x < n; ++x) {
    const auto i = static_cast<std::size_t>(x);
    const int s = xs_.first[i];
    const std::uint32_t w = xs_.next_weight_256[i];
    out[x] = w == 0 ? source_line[s] : blendArgb(source_line[s], source_line[s + 1], w);
  }
}

void PictureScaler::scaleRows(const std::uint32_t* source, int first_row, int end_row, std::uint32_t* out,
                              int out_pitch_px) {
  first_row = std::max(0, first_row);
  end_row = std::min(end_row, ys_.size());
  const auto width_bytes = static_cast<std::size_t>(area_w_px_) * sizeof(std::uint32_t);
  for (int y = first_row; y < end_row; ++y) {
    const auto i = static_cast<std::size_t>(y);
    const int s = ys_.first[i];
    const std::uint32_t w = ys_.next_weight_256[i];
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * out_pitch_px;
    if (w == 0) {
      // A row like the one above it is a copy of it.
      if (y > first_row && ys_.first[i - 1] == s && ys_.next_weight_256[i - 1] == 0) {
        std::memcpy(line, line - out_pitch_px, width_bytes);
      } else {
        scaleLine(source + static_cast<std::ptrdiff_t>(s) * source_w_px_, line);
      }
      continue;
    }
    scaleLine(source + static_cast<std::ptrdiff_t>(s) * source_w_px_, upper_.data());
    scaleLine(source + static_cast<std::ptrdiff_t>(s + 1) * source_w_px_, lower_.data());
    for (int x = 0; x < area_w_px_; ++x) {
      const auto k = static_cast<std::size_t>(x);
      line[x] = blendArgb(upper_[k], lower_[k], w);
    }
  }
}

void PictureScaler::outputRowsOf(int first_source_row, int end_source_row, int& first_row, int& end_row) const {
  first_row = ys_.size();
  end_row = 0;
  for (int y = 0; y < ys_.size(); ++y) {
    const auto i = static_cast<std::size_t>(y);
    const int s0 = ys_.first[i];
    const int s1 = ys_.next_weight_256[i] == 0 ? s0 : s0 + 1;
    if (s1 >= first_source_row && s0 < end_source_row) {
      first_row = std::min(first_row, y);
      end_row = y + 1;
    }
  }
  if (end_row == 0) first_row = 0;
}

}  // namespace sw

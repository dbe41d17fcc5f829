// SPDX-License-Identifier: MIT
// Pixels in runs.
#include "console/packed_pixels.h"

#include <algorithm>

namespace sw {

// Each pass finds the end of the run that starts at i, so add() gets a count of at least 1 and the
// counts sum to size_; no pixels leave bytes_ empty.
PackedPixels::PackedPixels(const std::vector<std::uint8_t>& pixels) : size_(pixels.size()) {
  for (std::size_t i = 0; i < pixels.size();) {
    std::size_t end = i + 1;
    while (end < pixels.size() && pixels[end] == pixels[i]) ++end;
    add(pixels[i], end - i);
    i = end;
  }
  bytes_.shrink_to_fit();
}

// `count` must be at least 1, as a zero in the low half announces a long run. Attribute 5 for 300
// pixels becomes 0x50, 0xAC, 0x02: 300 is 2 * 128 + 44, and 0xAC is 44 with the high bit that says
// more follows.
void PackedPixels::add(std::uint8_t attr, std::size_t count) {
  const auto high = static_cast<std::uint8_t>((attr & 15U) << 4);
  if (count < 16) {
    bytes_.push_back(static_cast<std::uint8_t>(high | count));
    return;
  }
  bytes_.push_back(high);
  for (; count >= 0x80; count >>= 7) bytes_.push_back(static_cast<std::uint8_t>((count & 0x7FU) | 0x80U));
  bytes_.push_back(static_cast<std::uint8_t>(count));
}

std::size_t PackedPixels::runAt(std::size_t& at, std::uint8_t& attr) const {
  attr = static_cast<std::uint8_t>(bytes_[at] >> 4);
  std::size_t count = bytes_[at++] & 15U;
  if (count != 0) return count;
  for (int shift = 0; at < bytes_.size(); shift += 7) {
    count |= static_cast<std::size_t>(bytes_[at] & 0x7FU) << shift;
    if ((bytes_[at++] & 0x80U) == 0) break;
  }
  return count;
}

bool PackedPixels::matches(const std::vector<std::uint8_t>& pixels) const {
  if (pixels.size() != size_) return false;
  auto p = pixels.begin();
  for (std::size_t at = 0; at < bytes_.size();) {
    std::uint8_t attr = 0;
    const auto count = static_cast<std::ptrdiff_t>(runAt(at, attr));
    // The room left is checked first, so p + count never passes the end of `pixels`.
    if (pixels.end() - p < count || std::find_if(p, p + count, [attr](std::uint8_t v) { return v != attr; }) != p + count) {
      return false;
    }
    p += count;
  }
  return p == pixels.end();
}

void PackedPixels::unpackInto(std::vector<std::uint8_t>& pixels) const {
  // The runs add up to size_, so this check is what keeps fill_n inside `pixels`.
  if (pixels.size() != size_) return;
  auto p = pixels.begin();
  for (std::size_t at = 0; at < bytes_.size();) {
    std::uint8_t attr = 0;
    const auto count = static_cast<std::ptrdiff_t>(runAt(at, attr));
    p = std::fill_n(p, count, attr);
  }
}

}  // namespace sw

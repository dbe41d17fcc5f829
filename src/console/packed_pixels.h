#pragma once
// SPDX-License-Identifier: MIT
// A page's pixels kept small: runs of one attribute, a byte each, the attribute in the high
// half and the length (1 to 15) in the low half, or 0 there and the length after it, seven
// bits a byte, lowest first. A drawing on a cleared page takes a few kilobytes where its
// pixels take hundreds.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sw {

class PackedPixels {
 public:
  PackedPixels() = default;
  explicit PackedPixels(const std::vector<std::uint8_t>& pixels);

  // The same pixels as these, one for one.
  bool matches(const std::vector<std::uint8_t>& pixels) const;
  // Writes them over `pixels` when it has as many; leaves it as it was otherwise.
  void unpackInto(std::vector<std::uint8_t>& pixels) const;
  std::size_t size() const { return size_; }

 private:
  void add(std::uint8_t attr, std::size_t count);
  // The run starting at bytes_[at], moving `at` past it.
  std::size_t runAt(std::size_t& at, std::uint8_t& attr) const;

  std::vector<std::uint8_t> bytes_;
  std::size_t size_ = 0;
};

}  // namespace sw

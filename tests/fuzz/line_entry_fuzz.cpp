// Arbitrary bytes as a typed line: the item and number rules accept or refuse it, never
// misbehave; an accepted number is in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "display/display.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  auto item = sw::parseLineItem(line);
  if (item && item->size() > line.size()) std::abort();
  bool overflow = false;
  auto number = sw::parseLineNumber(line, &overflow);
  if (number && overflow) std::abort();
  return 0;
}

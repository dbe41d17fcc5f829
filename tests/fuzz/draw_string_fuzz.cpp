// SPDX-License-Identifier: MIT
// Arbitrary bytes as a drawing command string, in both editions: the interpreter either draws
// or refuses the string with a DrawError that names it, and never reads or writes out of
// bounds. Whatever it does, the screen keeps its size and holds attributes 0 to 15 only, the
// pen keeps a colour and an angle it can use, and the text grid is left alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/display.h"
#include "support/test_backend.h"

namespace {

[[noreturn]] void fault() { std::abort(); }

// The checks walk the whole screen: kept out of the coverage feedback, which would only slow
// them down and teach the fuzzer nothing.
__attribute__((no_sanitize("coverage"))) bool sameText(const std::vector<sw::Cell>& a,
                                                       const std::vector<sw::Cell>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].ch != b[i].ch || a[i].printed != b[i].printed) return false;
  }
  return true;
}

__attribute__((no_sanitize("coverage"))) bool onlyAttributes(const std::vector<std::uint8_t>& pixels) {
  std::uint8_t high = 0;
  for (const std::uint8_t attr : pixels) high = static_cast<std::uint8_t>(high | (attr & 0xF0));
  return high == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static sw::test::TestDisplay spin(sw::spinwordEdition().screen);
  static sw::test::TestDisplay turn(sw::turnwordEdition().screen);
  static const bool ready = [] {
    spin.display.graphicsMode();
    turn.display.graphicsMode(1, 1);
    return true;
  }();
  (void)ready;
  if (size < 2) return 0;
  sw::test::TestDisplay& t = (data[0] & 1) ? turn : spin;
  sw::Display& d = t.display;
  // A fresh page for every input, with a little text and a box so that fills meet borders;
  // the start point varies so that strings reach the edges of the screen too.
  d.clear();
  d.locate(3, 3);
  d.print("AB", false);
  d.fillBox(100, 100, 200, 150, data[1] & 15);
  d.pen() = sw::Pen{};
  const int x = (data[0] >> 1) * 6 - 60;
  const int y = (data[1] >> 4) * 32 - 40;
  d.placePen(x, y);
  const std::vector<sw::Cell> text_before = d.shown().cells;

  const std::string_view commands(reinterpret_cast<const char*>(data + 2), size - 2);
  try {
    d.draw(commands);
  } catch (const sw::DrawError& e) {
    if (e.commands != commands || e.message.empty()) fault();
  }

  const sw::Page& after = d.shown();
  if (after.pixels.size() != static_cast<std::size_t>(d.shape().widthPx * d.shape().heightPx)) {
    fault();
  }
  if (!onlyAttributes(after.pixels) || !sameText(text_before, after.cells)) fault();
  const sw::Pen& pen = d.pen();
  if (pen.attr > 15 || pen.angleDeg < 0 || pen.angleDeg > 360) fault();
  return 0;
}

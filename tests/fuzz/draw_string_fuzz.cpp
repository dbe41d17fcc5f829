// Arbitrary bytes as a drawing command string, in both builds: the interpreter either draws
// or refuses the string with DrawError, and never reads or writes out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "display/display.h"
#include "support/test_backend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static sw::test::TestDisplay spin(sw::kSpinwordProfile);
  static sw::test::TestDisplay turn(sw::kTurnwordProfile);
  static bool ready = [] {
    spin.display.graphicsMode();
    turn.display.graphicsMode(1, 1);
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  sw::test::TestDisplay& t = (data[0] & 1) ? turn : spin;
  std::string_view commands(reinterpret_cast<const char*>(data + 1), size - 1);
  t.display.placePen(320, 200);
  try {
    t.display.draw(commands);
  } catch (const sw::DrawError&) {
  }
  return 0;
}

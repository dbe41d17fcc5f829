// SPDX-License-Identifier: MIT
// Drawing each edition's whole wheel into the in-memory screen, as every game set-up does
// (SPINWORD per new game): circles, flood fills and the drawing strings of spokes and wedges.
#include <benchmark/benchmark.h>

#include "console/display.h"
#include "console/null_backend.h"
#include "game/wheel.h"

namespace sw {
namespace {

void drawWheel(benchmark::State& state, const Edition& edition) {
  NullBackend backend;
  Display display(edition.screen, backend);
  Wheel wheel(display, edition);
  for (auto _ : state) {
    // The set-up's state before the wheel: a cleared screen and palette set 1.
    if (edition.buildsBoardBehindSetUp) {
      display.graphicsMode(1, 0);
      display.setColor(2, 0);
    } else {
      display.graphicsMode();
    }
    display.clear();
    display.setPaletteSet(1);
    wheel.draw();
    benchmark::DoNotOptimize(display.page(display.writtenPage()).pixels.data());
  }
}

void drawSpinwordWheel(benchmark::State& state) { drawWheel(state, spinwordEdition()); }
void drawTurnwordWheel(benchmark::State& state) { drawWheel(state, turnwordEdition()); }

BENCHMARK(drawSpinwordWheel)->Unit(benchmark::kMillisecond);
BENCHMARK(drawTurnwordWheel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sw

// SPDX-License-Identifier: MIT
// What the terminal back end sends over the line: the bytes of one whole spin of the wheel
// (every step presented, as at the terminal's frame rate each step is) and of one typed
// letter, in each build and colour depth. The figures are counters; the time is that of
// turning the screen into terminal output.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "console/display.h"
#include "edition/edition.h"
#include "game/wheel.h"
#include "support/terminal_cost.h"

namespace sw {
namespace {

const Edition& editionOf(int build) { return build == 0 ? spinwordEdition() : turnwordEdition(); }

void drawBoard(Display& display, const Edition& edition, Wheel& wheel) {
  if (edition.screen.pages == 2) {
    display.graphicsMode(1, 1);
    display.setColor(2, 0);
  } else {
    display.graphicsMode();
  }
  display.clear();
  display.setPaletteSet(1);
  wheel.draw();
  display.setColor(14, 0);
}

// Bytes of whole spins: the largest and the mean over the spins of one round. With `whole`
// set, the baseline: every frame of the spin sent whole.
void wholeSpin(benchmark::State& state) {
  const Edition& edition = editionOf(static_cast<int>(state.range(0)));
  const auto depth = static_cast<ColourDepth>(state.range(1));
  const bool whole = state.range(2) != 0;
  const CellShape shape = state.range(3) != 0 ? CellShape::Quarters : CellShape::Halves;
  std::uint64_t largest = 0;
  std::uint64_t total = 0;
  int spins = 0;
  int steps = 0;
  for (auto _ : state) {
    test::PaintingBackend backend(depth, edition.screen.textRows);
    backend.repaintEverything = whole;
    backend.cellShape = shape;
    Display display(edition.screen, backend);
    Wheel wheel(display, edition);
    display.seedRandom(12345.0 + spins);
    drawBoard(display, edition, wheel);
    backend.present();
    const std::uint64_t before = backend.bytes;
    const int frames_before = backend.frames;
    wheel.spin(1, true);
    largest = std::max(largest, backend.bytes - before);
    total += backend.bytes - before;
    steps += backend.frames - frames_before;
    ++spins;
  }
  state.counters["bytes_largest_spin"] = static_cast<double>(largest);
  state.counters["bytes_mean_spin"] = static_cast<double>(total) / spins;
  state.counters["steps_mean"] = static_cast<double>(steps) / spins;
}

// Bytes of one letter typed at a prompt, on the text screen and on the board.
void typedLetter(benchmark::State& state) {
  const Edition& edition = editionOf(static_cast<int>(state.range(0)));
  const auto depth = static_cast<ColourDepth>(state.range(1));
  const bool board = state.range(2) != 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    test::PaintingBackend backend(depth, edition.screen.textRows);
    Display display(edition.screen, backend);
    Wheel wheel(display, edition);
    if (board) {
      drawBoard(display, edition, wheel);
      display.locate(edition.screen.textRows - 3, 30);
      display.print("Letter", false);
    } else {
      display.textMode();
      display.setColor(7, 1);
      display.locate(10, 10, true);
      display.print("Your name? ", false);
    }
    backend.present();
    display.print("A", false);
    bytes = backend.present();
  }
  state.counters["bytes_letter"] = static_cast<double>(bytes);
}

// build: 0 SPINWORD, 1 TURNWORD; depth: 0 24-bit, 1 256 colours, 2 16 colours, 3 8 colours,
// 4 the terminal's own palette; cells: 0 halves, 1 quarters.
BENCHMARK(wholeSpin)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4}, {0, 1}, {0}})
    ->ArgNames({"build", "depth", "whole", "quarters"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(wholeSpin)
    ->ArgsProduct({{0, 1}, {0, 4}, {0, 1}, {1}})
    ->ArgNames({"build", "depth", "whole", "quarters"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(typedLetter)
    ->ArgsProduct({{0, 1}, {0, 1, 2}, {0, 1}})
    ->ArgNames({"build", "depth", "board"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sw

// SPDX-License-Identifier: MIT
// The console model's hot paths: presenting a frame, a full-screen fill, a screen of text.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "console/display.h"
#include "console/null_backend.h"
#include "edition/edition.h"

namespace {

struct Bench {
  explicit Bench(const sw::ScreenShape& screen) : display(screen, backend) {}
  // Declared before display because members are built in this order and destroyed in reverse: the
  // Display attaches to the back end as it is made, so the back end must exist first and outlive
  // it.
  sw::NullBackend backend;
  sw::Display display;
};

void BM_RenderRgb640x480(benchmark::State& state) {
  Bench t(sw::spinwordEdition().screen);
  sw::Display& d = t.display;
  d.graphicsMode();
  // Sixteen bars of 40 pixels fill the 640 columns, one per colour number: bar 15 covers x 600 to
  // 639.
  for (int a = 0; a < 16; ++a) d.fillBox(a * 40, 0, a * 40 + 39, 479, a);
  d.setPaletteSet(1);
  // Kept outside the loop so that later frames can reuse the storage of the first.
  std::vector<std::uint8_t> rgb;
  int w = 0, h = 0;
  for (auto _ : state) {
    d.renderRgb(rgb, w, h);
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_RenderRgb640x480)->Unit(benchmark::kMicrosecond);

void BM_RenderRgbTextScreen(benchmark::State& state) {
  Bench t(sw::spinwordEdition().screen);
  sw::Display& d = t.display;
  d.textMode();
  // Prints 1999 letters, one short of the 80 by 25 cells, so the last cell is not written.
  for (int i = 0; i < 25 * 80 - 1; ++i) d.print(std::string(1, static_cast<char>('A' + i % 26)), false);
  std::vector<std::uint8_t> rgb;
  int w = 0, h = 0;
  for (auto _ : state) {
    d.renderRgb(rgb, w, h);
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_RenderRgbTextScreen)->Unit(benchmark::kMicrosecond);

void BM_PaintFullScreen(benchmark::State& state) {
  Bench t(sw::spinwordEdition().screen);
  sw::Display& d = t.display;
  d.graphicsMode();
  // Cycles through 1 to 14 (14 % 14 + 1 is 1 again), so it never equals the border colour 15
  // passed to paint.
  int fill = 1;
  for (auto _ : state) {
    d.paint(320, 240, fill, 15);
    fill = fill % 14 + 1;  // a new colour each time, so the whole screen is filled again
  }
}
BENCHMARK(BM_PaintFullScreen)->Unit(benchmark::kMicrosecond);

void BM_PrintFullTextScreen(benchmark::State& state) {
  Bench t(sw::spinwordEdition().screen);
  sw::Display& d = t.display;
  d.graphicsMode();
  const std::string row(80, 'W');
  for (auto _ : state) {
    // Back to the top left, so each pass overwrites the same rows instead of carrying on below the
    // last one.
    d.locate(1, 1);
    for (int r = 0; r < 30; ++r) d.print(row, false);
  }
}
BENCHMARK(BM_PrintFullTextScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

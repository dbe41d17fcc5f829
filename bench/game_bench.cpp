// A whole scripted game in the headless back end: three players, five rounds, each round a
// spin with a called consonant and a solve, then the standings, the top-ten list and the
// closing screen. Measures everything the game itself does, set-up and wheel included.
#include <benchmark/benchmark.h>

#include <string>

#include "../tests/support/temp_dir.h"
#include "edition/edition.h"
#include "programs/harness/harness.h"

namespace {

using sw::EditionId;
using sw::Harness;

const std::vector<std::pair<std::string, std::string>> kPuzzles = {
    {"FOOD", "BANANA SPLIT"}, {"PLACE", "NEW YORK"}, {"THING", "RED HAT"},
    {"PHRASE", "OF COURSE"},  {"PERSON", "MR. SMITH"},
};

bool atMenu(const Harness& h) { return h.display().armed(sw::KeyEvent::F1); }

// Spins until a dollar slot; other outcomes come back to a turn menu on their own, or by
// declining a marker.
void spinForDollars(Harness& h) {
  for (int i = 0; i < 100; ++i) {
    h.key("F1");
    h.run();
    if (h.state().landedValue >= 2) return;
    if (!atMenu(h)) {
      h.text("N");
      h.run();
    }
  }
}

// Returns false when the game did not end as scripted.
bool playGame(EditionId id, const sw::test::TempDir& dir) {
  Harness h(id, dir.path(), 40000);
  h.text("NN3ANN\rBOB\rCY\r");
  h.run();
  for (int round = 1; round <= 5; ++round) {
    spinForDollars(h);
    // The letter prompt: the phrase's first consonant (the wheel can bring a miss instead).
    for (char c : h.state().phrase) {
      if (c >= 'A' && c <= 'Z' && !sw::isVowel(c)) {
        h.text(std::string(1, c));
        break;
      }
    }
    h.run();
    if (!atMenu(h)) {
      h.text("N");
      h.run();
    }
    h.key("F3");
    h.run();
    h.text(h.state().phrase + "\r ");
    h.run();
  }
  h.text(" ");  // the standings
  h.run();
  h.text("N ");  // the play-again question, then the closing screen's key
  return h.run().kind == sw::RunResult::Kind::Exited;
}

void BM_WholeGame(benchmark::State& state, EditionId id) {
  sw::test::TempDir dir;
  sw::test::writePuzzles(dir / sw::edition(id).puzzleFileName, kPuzzles);
  for (auto _ : state) {
    if (!playGame(id, dir)) {
      state.SkipWithError("the scripted game did not reach the closing screen");
      break;
    }
  }
}

BENCHMARK_CAPTURE(BM_WholeGame, Spinword, EditionId::Spinword)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeGame, Turnword, EditionId::Turnword)->Unit(benchmark::kMillisecond);

}  // namespace

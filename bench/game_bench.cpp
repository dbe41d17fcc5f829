// A whole scripted game in the headless back end: three players, five rounds, each round a
// spin with a called consonant and a solve, then the standings, the top-ten list and the
// closing screen. Measures everything the game itself does, set-up and wheel included.
#include <benchmark/benchmark.h>

#include <string>

#include "edition/edition.h"
#include "game_session.h"

namespace {

using sw::EditionId;
using sw::test::GameSession;

const sw::test::Puzzles kPuzzles = {
    {"FOOD", "BANANA SPLIT"}, {"PLACE", "NEW YORK"}, {"THING", "RED HAT"},
    {"PHRASE", "OF COURSE"},  {"PERSON", "MR. SMITH"},
};

// Returns false when the game did not end as scripted. Making the game's folder and puzzle
// file is left out of the time.
bool playGame(benchmark::State& state, EditionId id) {
  state.PauseTiming();
  GameSession g(id, kPuzzles, 40000);
  state.ResumeTiming();
  sw::Harness& h = g.h();
  h.text("NN3ANN\rBOB\rCY\r");
  h.run();
  for (int round = 1; round <= 5; ++round) {
    if (!g.spinForDollars()) return false;
    // The letter prompt: the phrase's first consonant.
    for (char c : g.state().phrase) {
      if (c >= 'A' && c <= 'Z' && !sw::isVowel(c)) {
        h.text(std::string(1, c));
        break;
      }
    }
    h.run();
    if (!g.atMenu()) {
      h.text("N");
      h.run();
    }
    h.key("F3");
    h.run();
    h.text(g.state().phrase + "\r ");
    h.run();
  }
  h.text(" ");  // the standings
  h.run();
  h.text("N ");  // the play-again question, then the closing screen's key
  return h.run().kind == sw::RunResult::Kind::Exited;
}

void BM_WholeGame(benchmark::State& state, EditionId id) {
  for (auto _ : state) {
    if (!playGame(state, id)) {
      state.SkipWithError("the scripted game did not reach the closing screen");
      break;
    }
  }
}

BENCHMARK_CAPTURE(BM_WholeGame, Spinword, EditionId::Spinword)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeGame, Turnword, EditionId::Turnword)->Unit(benchmark::kMillisecond);

}  // namespace

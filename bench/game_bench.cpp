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

// Returns false when the game did not end as scripted.
bool playGame(EditionId id) {
  GameSession g(id, kPuzzles, 40000);
  g.start({"ANN", "BOB", "CY"});
  for (int round = 1; round <= 5; ++round) {
    if (!g.spinForDollars()) return false;
    // The letter prompt: the phrase's first consonant.
    for (char c : g.state().phrase) {
      if (c >= 'A' && c <= 'Z' && !sw::isVowel(c)) {
        g.type(std::string(1, c));
        break;
      }
    }
    if (!g.atMenu()) g.type("N");
    g.solve();
    g.type(" ");
  }
  g.type(" ");  // the standings
  g.h().text("N ");  // the play-again question, then the closing screen's key
  return g.h().run().kind == sw::RunResult::Kind::Exited;
}

void BM_WholeGame(benchmark::State& state, EditionId id) {
  for (auto _ : state) {
    if (!playGame(id)) {
      state.SkipWithError("the scripted game did not reach the closing screen");
      break;
    }
  }
}

BENCHMARK_CAPTURE(BM_WholeGame, Spinword, EditionId::Spinword)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeGame, Turnword, EditionId::Turnword)->Unit(benchmark::kMillisecond);

}  // namespace

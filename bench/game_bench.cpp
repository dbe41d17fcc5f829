// SPDX-License-Identifier: MIT
// A whole scripted game in the headless back end: three players, five rounds, each round a
// spin with a called consonant and a solve, then the standings, the top-ten list and the
// closing screen. Measures everything the game itself does, set-up and wheel included, and
// beside it the floor: the same game on a graphics screen without pixels, where every
// drawing returns at once, so only the game's logic, its text and its handshakes are left.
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
bool playGame(benchmark::State& state, const sw::Edition& edition) {
  state.PauseTiming();
  GameSession g(edition, kPuzzles, 40000);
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

void playGames(benchmark::State& state, const sw::Edition& edition) {
  for (auto _ : state) {
    if (!playGame(state, edition)) {
      state.SkipWithError("the scripted game did not reach the closing screen");
      break;
    }
  }
}

void BM_WholeGame(benchmark::State& state, EditionId id) { playGames(state, sw::edition(id)); }

void BM_WholeGameWithoutPixels(benchmark::State& state, EditionId id) {
  sw::Edition pixelless = sw::edition(id);
  pixelless.screen.widthPx = 0;
  pixelless.screen.heightPx = 0;
  playGames(state, pixelless);
}

BENCHMARK_CAPTURE(BM_WholeGame, Spinword, EditionId::Spinword)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeGameWithoutPixels, Spinword, EditionId::Spinword)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeGame, Turnword, EditionId::Turnword)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeGameWithoutPixels, Turnword, EditionId::Turnword)->Unit(benchmark::kMillisecond);

}  // namespace

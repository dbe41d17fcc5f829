// SPDX-License-Identifier: MIT
// What a computer player's choice costs: the turn menu's choice and the letter, on every
// bundled puzzle at every stage of its reveal, for each level. The baseline is one pass over
// every letter of the word list (the least any search of the whole list costs), measured in
// the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "game/computer_mind.h"
#include "game/computer_view.h"
#include "game/computer_words.h"
#include "game/game_state.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> bundledPhrases() {
  std::vector<std::string> out;
  std::ifstream in(SW_SOURCE_DIR "/data/puzzles.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t bar = line.find('|');
    if (bar == std::string::npos) continue;
    std::string phrase = line.substr(bar + 1);
    phrase = phrase.substr(0, phrase.find('|'));
    phrase.erase(0, phrase.find_first_not_of(' '));
    phrase.erase(phrase.find_last_not_of(' ') + 1);
    out.push_back(phrase);
  }
  return out;
}

// Every puzzle with the letters called in the order of their share of English, one more at
// each stage.
std::vector<sw::TableView> views() {
  std::vector<sw::TableView> out;
  const std::string order = "ETAOINSHRDLCUMWFGYPBVKJXQZ";
  for (const std::string& phrase : bundledPhrases()) {
    sw::GameState s;
    s.playerCount = 3;
    s.phrase = phrase;
    s.player(1).roundMoney = 600;
    for (std::size_t k = 0; k <= order.size(); ++k) {
      s.usedLetters = order.substr(0, k);
      out.push_back(sw::tableView(s, {}));
      if (out.back().board.find(sw::kHiddenPlace) == std::string::npos) break;
    }
  }
  return out;
}

void BM_ComputerChoice(benchmark::State& state) {
  const auto level = static_cast<sw::ComputerLevel>(state.range(0));
  const std::vector<sw::TableView> all = views();
  std::vector<double> costs;
  double baseline_us = 0;
  for (auto _ : state) {
    // The baseline: every letter of the word list read once, best of 20.
    double best = 1e9;
    for (int i = 0; i < 20; ++i) {
      const auto t0 = Clock::now();
      std::size_t es = 0;
      for (const std::string_view words : sw::wordsByLength()) es += static_cast<std::size_t>(std::count(words.begin(), words.end(), 'E'));
      benchmark::DoNotOptimize(es);
      best = std::min(best, std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    baseline_us = best;
    // Each board's cost is the least of three tries, each by a mind that has not seen it, so
    // that a try the machine's other work held up does not count as the board's.
    costs.clear();
    for (const sw::TableView& v : all) {
      double least = 1e9;
      for (int t = 0; t < 3; ++t) {
        sw::ComputerMind mind(level, 1);
        const auto t0 = Clock::now();
        const sw::MenuChoice choice = mind.atMenu(v);
        const char letter = choice.move == sw::MenuMove::BuyVowel ? mind.vowel(v) : mind.consonant(v);
        benchmark::DoNotOptimize(letter);
        least = std::min(least, std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      }
      costs.push_back(least);
    }
  }
  std::sort(costs.begin(), costs.end());
  state.counters["boards"] = static_cast<double>(costs.size());
  state.counters["median_us"] = costs[costs.size() / 2];
  state.counters["worst_us"] = costs.back();
  state.counters["baseline_us"] = baseline_us;
  state.counters["median_x"] = costs[costs.size() / 2] / baseline_us;
  state.counters["worst_x"] = costs.back() / baseline_us;
}
BENCHMARK(BM_ComputerChoice)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// SPDX-License-Identifier: MIT
// Whole games played through the harness, from the opening questions to the closing screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/fixed_field.h"
#include "files/top_ten.h"
#include "game_session.h"

namespace sw::test {
namespace {

const Puzzles kPuzzles = {
    {"FOOD", "BANANA SPLIT"}, {"PLACE", "NEW YORK"},   {"THING", "RED HAT"},
    {"PHRASE", "OF COURSE"},  {"PERSON", "MR. SMITH"}, {"PLACE", "ROCK & ROLL"},
    {"THING", "TEA-POT"},     {"PHRASE", "IT'S TIME"}, {"FOOD", "HOT DOG"},
    {"THING", "OLD CAR"},
};

char firstConsonant(const std::string& phrase) {
  for (char c : phrase) {
    if (c >= 'A' && c <= 'Z' && !isVowel(c)) return c;
  }
  return 0;
}

class GameScenarioTest : public testing::TestWithParam<EditionId> {};

// Three players, five rounds: a called consonant, a wrong guess, a solve each round; then the
// standings, the top-ten list, a second game ended at once by F5, and the closing screen.
TEST_P(GameScenarioTest, FiveRoundsThenPlayAgainThenTheClosingScreen) {
  GameSession g(GetParam(), kPuzzles, 40000);
  const std::vector<std::string> names = {"ANN", "BOB", "CY"};
  g.start(names);
  std::vector<float> totals(3, 0);
  std::vector<std::string> phrases;

  for (int round = 1; round <= 5; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(g.atMenu());
    ASSERT_EQ(g.state().round, round);
    phrases.push_back(g.state().phrase);

    ASSERT_TRUE(g.spinForDollars());
    const int caller = g.state().currentPlayer;
    const float before = g.player(caller).roundMoney;
    const char letter = firstConsonant(g.state().phrase);
    int occurrences = 0;
    for (char c : g.state().phrase) occurrences += c == letter;
    g.type(std::string(1, letter));
    EXPECT_EQ(g.player(caller).roundMoney, before + static_cast<float>(occurrences) *
                                                        static_cast<float>(g.state().landedValue));
    ASSERT_TRUE(g.atMenu());
    ASSERT_EQ(g.state().currentPlayer, caller);

    g.keys("F3");
    g.type("WRONG");
    g.keys("Enter");
    ASSERT_TRUE(g.atMenu());
    const int winner = g.state().currentPlayer;
    EXPECT_NE(winner, caller);
    totals[static_cast<std::size_t>(winner - 1)] +=
        std::max(200.0f, g.player(winner).roundMoney);
    g.solve();
    g.keys("Space");
  }

  for (std::size_t i = 1; i < phrases.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(phrases[i], phrases[j]);
  }
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(g.player(p).total, totals[static_cast<std::size_t>(p - 1)]);
  int leader = 1;
  for (int p = 2; p <= 3; ++p) {
    if (totals[static_cast<std::size_t>(p - 1)] > totals[static_cast<std::size_t>(leader - 1)]) {
      leader = p;
    }
  }
  const std::string& leader_name = names[static_cast<std::size_t>(leader - 1)];
  EXPECT_EQ(g.textAt(16, 1, leader_name.size() + 8), leader_name + " Wins!!!");

  g.keys("Space");
  const std::string champ = readFile(g.dir() / kChampFileName);
  EXPECT_NE(champ.find(padRight(leader_name, kChampNameWidth) +
                       scoreText(totals[static_cast<std::size_t>(leader - 1)])),
            std::string::npos);

  g.type("Y");
  ASSERT_TRUE(g.atMenu()) << g.screenDump();
  EXPECT_EQ(g.state().round, 1);
  for (const std::string& earlier : phrases) EXPECT_NE(g.state().phrase, earlier);
  g.keys("F5");
  EXPECT_EQ(g.textAt(g.e().standingsHeadingAt.row, g.e().standingsHeadingAt.col, 35),
            "After  0  rounds the standings are:");
  g.keys("Space");
  g.type("N");
  EXPECT_NE(g.row(g.e().closingThanksAt.row).find(g.e().closingThanks), std::string::npos);
  g.h().text(" ");
  const RunResult end = g.h().run();
  EXPECT_EQ(end.kind, RunResult::Kind::Exited);
  EXPECT_EQ(end.status, 0);
}

// The same keys at the same time of day give the same game: two games in one process show
// the same pictures at every idle point, although the second finds the drawings the first
// left (the wheel is put back from its first drawing), pixel for pixel as the driver's png.
TEST_P(GameScenarioTest, SecondGameInTheProcessShowsTheSamePictures) {
  const auto play = [&](std::vector<std::vector<std::uint8_t>>& pictures) {
    GameSession g(GetParam(), kPuzzles);
    const auto shot = [&] {
      std::vector<std::uint8_t> rgb;
      int w = 0, h = 0;
      g.h().display().renderRgb(rgb, w, h);
      pictures.push_back(std::move(rgb));
    };
    g.start({"ANN", "BOB"});
    shot();
    for (int round = 1; round <= 2; ++round) {
      g.keys("F1");
      shot();
      g.type(std::string(1, firstConsonant(g.state().phrase)));
      shot();
      if (!g.atMenu()) g.type("N");
      g.solve();
      shot();
      g.type(" ");
      shot();
    }
  };
  std::vector<std::vector<std::uint8_t>> first, second;
  play(first);
  play(second);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(first[i] == second[i]) << "picture " << i;
}

INSTANTIATE_TEST_SUITE_P(Editions, GameScenarioTest,
                         testing::Values(EditionId::Spinword, EditionId::Turnword), editionName);

}  // namespace
}  // namespace sw::test

// SPDX-License-Identifier: MIT
// The letter prompt's time limit as the player sets it: another number of seconds, or none,
// measured on the game's clock, and the instructions telling the limit in force.

#include <gtest/gtest.h>

#include <string>

#include "game/letter_limit.h"
#include "game_session.h"

namespace sw {
namespace {

TEST(TurnLimitLine, TellsTheLimitInForce) {
  const std::string line = "     Players turns are limited to 15 seconds.";
  // The line already names 15 seconds, so a limit of 15 must give it back unchanged.
  EXPECT_EQ(turnLimitLine(line, 15), line);
  EXPECT_EQ(turnLimitLine(line, 60), "     Players turns are limited to 60 seconds.");
  EXPECT_EQ(turnLimitLine(line, 5), "     Players turns are limited to 5 seconds.");
  // With no limit the wording itself changes, not just the number; the leading blanks stay.
  EXPECT_EQ(turnLimitLine(line, std::nullopt), "     Players turns are not limited in time.");
}

class LetterLimitTest : public ::testing::TestWithParam<EditionId> {};

TEST_P(LetterLimitTest, SixtySecondsRunOutOnlyAfterSixty) {
  test::GameSession g(GetParam(), {{"THING", "A RED APPLE"}});
  g.h().setLetterLimit(60);
  g.start({"ANN"});
  // This also zeroes the free spins, so that running out of time leads straight back to the turn
  // menu and not to the free-spin question.
  ASSERT_TRUE(g.spinForDollars());
  g.advance(59);
  EXPECT_FALSE(g.atMenu());
  EXPECT_EQ(g.promptRow().substr(0, 20), "What letter please ?");
  // 59 + 2 = 61 seconds, just past the limit; with one player the turn comes back to ANN's menu.
  g.advance(2);
  EXPECT_TRUE(g.atMenu()) << g.screenDump();
  EXPECT_EQ(g.state().usedLetters, "");
}

TEST_P(LetterLimitTest, WithNoLimitThePromptWaitsForTheLetter) {
  test::GameSession g(GetParam(), {{"THING", "A RED APPLE"}});
  g.h().setLetterLimit(std::nullopt);
  g.start({"ANN"});
  ASSERT_TRUE(g.spinForDollars());
  g.advance(3600);
  EXPECT_FALSE(g.atMenu());
  // P stands twice in A RED APPLE, so a slot of 500 would pay 1000. The round money is still 0
  // here, because spinForDollars stops at the first dollar slot.
  g.type("P");
  EXPECT_TRUE(g.atMenu());
  EXPECT_EQ(g.player(1).roundMoney, 2.0F * static_cast<float>(g.state().landedValue));
}

TEST_P(LetterLimitTest, TheInstructionsTellTheLimit) {
  test::GameSession g(GetParam(), {{"THING", "A RED APPLE"}});
  // Set before the first run, as start() is not used here and the first typed key already answers
  // the instructions question.
  g.h().setLetterLimit(std::nullopt);
  g.type("Y");  // the instructions
  g.type(" ");
  g.type(" ");  // page 3
  bool told = false;
  for (const std::string& line : g.h().lines()) told |= line.find("Players turns are not limited in time.") != std::string::npos;
  EXPECT_TRUE(told) << g.screenDump();
}

INSTANTIATE_TEST_SUITE_P(Editions, LetterLimitTest, ::testing::Values(EditionId::Spinword, EditionId::Turnword),
                         test::editionName);

}  // namespace
}  // namespace sw

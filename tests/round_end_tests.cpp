// SPDX-License-Identifier: MIT
// Solving and the end of a game through the harness: the typed guess, the prize, the next
// round's first player, the standings with their winner, the top-ten file and play again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/fixed_field.h"
#include "files/top_ten.h"
#include "game_session.h"

namespace sw::test {
namespace {

// Plays whole rounds through GameSession by sending keys, then checks the game state together with
// the text and colours on the screen. A test starts a game with named players, may set money or
// totals directly, and ends a round with a guess or solve(), or the game with F5. After a win the
// game waits for a key before the next round's menu; after the standings a key leads to the
// top-ten update and the play-again question. The tests run for both editions, whose differing
// rows and wording come from g.e().
const Puzzles kTen = {
    {"FOOD", "BANANA SPLIT"}, {"PLACE", "NEW YORK"},    {"THING", "RED HAT"},
    {"PHRASE", "OF COURSE"},  {"PERSON", "MR. SMITH"},  {"PLACE", "ROCK & ROLL"},
    {"THING", "TEA-POT"},     {"PHRASE", "IT'S TIME"},  {"FOOD", "HOT DOG"},
    {"THING", "OLD CAR"},
};

// A text shorter than the prefix gives false: compare takes the characters there are and finds
// them unequal.
bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Types `input` after F3, '\b' standing for Backspace, then Enter.
void guess(GameSession& g, const std::string& input) {
  g.keys("F3");
  // Holds the characters typed since the last Backspace. They must be sent before the next
  // Backspace, or it would delete the wrong letter: "SPLITS\b" is sent as "SPLITS", then
  // Backspace.
  std::string run;
  for (char c : input) {
    if (c != '\b') {
      run += c;
      continue;
    }
    if (!run.empty()) g.type(run);
    run.clear();
    g.keys("Backspace");
  }
  // With an empty input nothing is typed, so the game sees F3 followed directly by Enter.
  if (!run.empty()) g.type(run);
  g.keys("Enter");
}

// One typed guess and whether it solves the puzzle. The name becomes part of the test's name, so
// it may hold letters and digits but no blanks.
struct GuessCase {
  const char* name;
  const char* input;
  bool right;
};

// GoogleTest finds this overload by the argument's type and shows the case by name; without it a
// failure would print the struct's raw bytes.
void PrintTo(const GuessCase& c, std::ostream* os) { *os << c.name; }

class GuessTest : public testing::TestWithParam<std::tuple<EditionId, GuessCase>> {};

TEST_P(GuessTest, OnlyTheExactPhraseSolves) {
  const auto& [id, c] = GetParam();
  GameSession g(id, {{"FOOD", "BANANA SPLIT"}});
  g.start({"ANN", "BOB"});
  guess(g, c.input);
  if (c.right) {
    // No money was earned in the round, so the winner receives the minimum prize of 200.
    EXPECT_EQ(g.player(1).total, 200.0f);
    EXPECT_EQ(g.state().round, 2);
    return;
  }
  EXPECT_TRUE(startsWith(g.promptRow(), "Sorry, that's not it.")) << g.promptRow();
  // A wrong guess is wiped from its row, so that nothing is left behind for the next one.
  EXPECT_EQ(g.row(g.e().guessRow).substr(0, 79), std::string(79, ' '));
  EXPECT_EQ(g.player(1).total, 0.0f);
  EXPECT_TRUE(g.atMenu());
  EXPECT_EQ(g.state().currentPlayer, 2) << "a wrong guess misses the turn";
}

// Case does not matter, but blanks do: one too many at the end or one missing in the middle is
// wrong. Backspace on an empty row must do nothing, so two of them before the phrase still leave a
// right guess.
const GuessCase kGuesses[] = {
    {"Exact", "BANANA SPLIT", true},
    {"SmallLetters", "banana split", true},
    {"BackspaceMends", "BANANA SPLITS\b", true},
    {"BackspaceOnEmpty", "\b\bBANANA SPLIT", true},
    {"TrailingBlank", "BANANA SPLIT ", false},
    {"DisplayBlanksTyped", "B A N A N A  S P L I T", false},
    {"NoBlank", "BANANASPLIT", false},
    {"Empty", "", false},
};

// Pairs both editions with the eight guesses, 16 tests in all.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuessTest,
    testing::Combine(testing::Values(EditionId::Spinword, EditionId::Turnword),
                     testing::ValuesIn(kGuesses)),
    [](const auto& param_info) {
      // Builds names such as "Spinword_Exact". GoogleTest needs each name in a suite to be unique,
      // hence the edition in front.
      return std::string(std::get<0>(param_info.param) == EditionId::Spinword ? "Spinword_"
                                                                               : "Turnword_") +
             std::get<1>(param_info.param).name;
    });

class RoundEndTest : public testing::TestWithParam<EditionId> {};

TEST_P(RoundEndTest, GuessRowStopsAtSeventyEightCharacters) {
  GameSession g(GetParam(), {{"FOOD", "BANANA SPLIT"}});
  g.start({"ANN"});
  g.keys("F3");
  g.type(std::string(90, 'X'));
  EXPECT_EQ(g.state().guess, std::string(78, 'X'));
  // Reads the full 80 columns to show that the 12 extra letters did not spill past column 78.
  EXPECT_EQ(g.textAt(g.e().guessRow, 1, 80), std::string(78, 'X') + "  ");
  // Backspace frees one place, 78 to 77. The Y fills it and the Z is dropped, so the limit also
  // holds after an edit.
  g.keys("Backspace");
  g.type("YZ");
  EXPECT_EQ(g.state().guess, std::string(77, 'X') + "Y");
  g.keys("Enter");
  // With a single player the missed turn comes back to the same player, so the menu returns.
  EXPECT_TRUE(g.atMenu());
}

// The winner's money in the round and the prize that must come of it.
struct PrizeCase {
  float money;
  float prize;
};

TEST_P(RoundEndTest, WinnerGetsAtLeastTwoHundredAndOthersNothing) {
  // The prize is the larger of the round's money and 200: 0 and 199 both give 200, while 750 stays
  // 750.
  for (const PrizeCase c : {PrizeCase{0, 200}, PrizeCase{199, 200}, PrizeCase{750, 750}}) {
    SCOPED_TRACE(c.money);
    GameSession g(GetParam(), kTen);
    g.start({"ANN", "BOB"});
    g.player(1).roundMoney = c.money;
    g.player(2).roundMoney = 900;
    // A starting total of 100 shows that the prize is added and does not replace the total: 199 in
    // the round leads to 300.
    g.player(1).total = 100;
    g.solve();

    EXPECT_EQ(g.player(1).total, 100 + c.prize);
    EXPECT_EQ(g.player(2).total, 0.0f);
    const int row = g.e().congratulationsRow;
    const std::string amount = "$" + numberText(c.prize);
    const std::string text = "Congratulations!! ANN" + g.e().youHaveWon + amount;
    // The 30 blanks after the message prove that nothing older remains on the row to its right.
    EXPECT_EQ(g.textAt(row, 1, text.size() + 30), text + std::string(30, ' '));
    EXPECT_EQ(g.attrAt(row, 1), 14);
    // Columns count from 1, so the amount begins at the text's length less the amount's length,
    // plus 1. It has its own colour within the row.
    EXPECT_EQ(g.attrAt(row, static_cast<int>(text.size() - amount.size()) + 1), 11);
    EXPECT_EQ(g.textAt(row + 1, 1, 79), "Strike any key to continue..." + std::string(50, ' '));
    EXPECT_FALSE(g.atMenu());

    g.keys("Space");
    EXPECT_TRUE(g.atMenu());
    // The key press opens round 2 with player 2 to move, and the 900 that player had earned is
    // gone without reaching the total.
    EXPECT_EQ(g.state().round, 2);
    EXPECT_EQ(g.state().currentPlayer, 2);
    EXPECT_EQ(g.player(2).roundMoney, 0.0f) << "the loser's round money is dropped";
  }
}

// The starter moves on by one place each round and wraps round, whoever solved the last puzzle.
// Three players start in the order 1, 2, 3, 1, 2.
TEST_P(RoundEndTest, EachRoundStartsWithTheNextPlayerInRotation) {
  const std::vector<std::vector<int>> expected = {
      {1, 1, 1, 1, 1}, {1, 2, 1, 2, 1}, {1, 2, 3, 1, 2}};
  const std::vector<std::string> names = {"ANN", "BOB", "CY"};
  for (std::size_t count = 1; count <= 3; ++count) {
    SCOPED_TRACE(count);
    GameSession g(GetParam(), kTen);
    // Takes the first `count` names from the list, so the same five rounds are played with one,
    // two and three players.
    g.start({names.begin(), names.begin() + static_cast<long>(count)});
    std::vector<int> starters;
    for (int round = 1; round <= 5; ++round) {
      // The menu must be up at the start of each of the five rounds. After the fifth win the key
      // leads to the standings instead, which is why the loop ends there.
      ASSERT_TRUE(g.atMenu());
      starters.push_back(g.state().currentPlayer);
      g.solve();
      g.keys("Space");
    }
    EXPECT_EQ(starters, expected[count - 1]);
    // The round number stays at 5, as no sixth round is begun.
    EXPECT_EQ(g.state().round, 5);
    EXPECT_TRUE(startsWith(g.textAt(g.e().standingsHeadingAt.row, g.e().standingsHeadingAt.col,
                                    36),
                           "After  5  rounds the standings are:"));
  }
}

// The totals of three players and the number, counted from 1, of the one who must be named winner.
struct StandingsCase {
  const char* name;
  std::vector<float> totals;
  int leader;
};

// Prints the case's name on failure, as for GuessCase.
void PrintTo(const StandingsCase& c, std::ostream* os) { *os << c.name; }

class StandingsTest : public testing::TestWithParam<std::tuple<EditionId, StandingsCase>> {};

// F5 in round 1: no round completed; the standings show the totals as they stand.
TEST_P(StandingsTest, LeaderIsTheFirstWithTheHighestTotal) {
  const auto& [id, c] = GetParam();
  GameSession g(id, kTen);
  g.start({"ANN", "BOB", "CY"});
  for (int p = 1; p <= 3; ++p) g.player(p).total = c.totals[static_cast<std::size_t>(p - 1)];
  g.player(1).roundMoney = 5000;  // the abandoned round counts for nobody
  g.keys("F5");

  EXPECT_FALSE(g.atMenu());
  const Place heading = g.e().standingsHeadingAt;
  EXPECT_EQ(g.textAt(heading.row, heading.col, 35), "After  0  rounds the standings are:");
  const std::vector<std::string> names = {"ANN", "BOB", "CY"};
  for (int p = 1; p <= 3; ++p) {
    SCOPED_TRACE(p);
    // Each player has a column block 15 wide, starting at columns 1, 16 and 31.
    const int col = 15 * p - 14;
    const float total = c.totals[static_cast<std::size_t>(p - 1)];
    const std::string& name = names[static_cast<std::size_t>(p - 1)];
    EXPECT_EQ(g.textAt(12, col, name.size() + 1), name + " ");
    EXPECT_EQ(g.textAt(13, col, 8), formatUsing("$$######", total));
    // The total fills eight columns, so col + 7 is its last digit. The leader's figure has a
    // different colour from the others.
    EXPECT_EQ(g.attrAt(13, col + 7), p == c.leader ? 11 : 14);
  }
  const std::string winner = names[static_cast<std::size_t>(c.leader - 1)] + " Wins!!!";
  EXPECT_EQ(g.textAt(16, 1, winner.size() + 1), winner + " ");
  EXPECT_EQ(g.attrAt(16, 1), g.e().winnerColour);
  EXPECT_EQ(g.textAt(23, 30, 25), "PRESS ANY KEY TO CONTINUE");
  if (id == EditionId::Turnword) {
    EXPECT_EQ(g.h().display().shownPage(), 0);
  }

  g.keys("Space");
  // The top-ten list took the winner's name and total.
  const std::string champ = readFile(g.dir() / kChampFileName);
  EXPECT_EQ(champ.size() % kChampRecordSize, 0u);
  // A record is the name padded to its fixed width followed by the score. The search allows it at
  // any place in the list.
  const std::string record =
      padRight(names[static_cast<std::size_t>(c.leader - 1)], kChampNameWidth) +
      scoreText(c.totals[static_cast<std::size_t>(c.leader - 1)]);
  EXPECT_NE(champ.find(record), std::string::npos) << champ;
  EXPECT_EQ(g.textAt(25, 26, 28), "     Play again (y/n) ?     ");
}

// A later player must have strictly more to take the lead. With 100, 500 and 500 player 2 wins,
// and with three zeros player 1 does.
const StandingsCase kStandings[] = {
    {"AllZero", {0, 0, 0}, 1},
    {"TieGoesToTheLower", {100, 500, 500}, 2},
    {"HighestLast", {300, 200, 900}, 3},
};

INSTANTIATE_TEST_SUITE_P(
    Cases, StandingsTest,
    testing::Combine(testing::Values(EditionId::Spinword, EditionId::Turnword),
                     testing::ValuesIn(kStandings)),
    [](const auto& param_info) {
      return std::string(std::get<0>(param_info.param) == EditionId::Spinword ? "Spinword_"
                                                                               : "Turnword_") +
             std::get<1>(param_info.param).name;
    });

TEST_P(RoundEndTest, PlayAgainKeepsThePlayersAndClearsTheResults) {
  GameSession g(GetParam(), kTen);
  g.start({"ANN", "BOB"});
  g.solve();
  g.keys("Space");
  // Free spins must be reset by a new game and the sound setting must survive it, so both are
  // moved off their starting values first.
  g.player(2).freeSpins = 2;
  g.state().soundOn = false;
  g.keys("F5");
  g.keys("Space");
  g.type("x");  // only Y, y, N and n answer
  EXPECT_FALSE(g.atMenu());
  EXPECT_FALSE(g.h().ended());

  g.type("y");
  ASSERT_TRUE(g.atMenu()) << g.screenDump();
  EXPECT_EQ(g.state().round, 1);
  EXPECT_EQ(g.state().currentPlayer, 1);
  EXPECT_EQ(g.state().playerCount, 2);
  EXPECT_FALSE(g.state().soundOn);
  // The first game used two puzzles, one solved and one abandoned with F5, and the new game has
  // just drawn the third.
  EXPECT_EQ(g.state().usedPuzzles.size(), 3u) << "no puzzle of the first game again";
  for (int p = 1; p <= 2; ++p) {
    EXPECT_EQ(g.player(p).total, 0.0f);
    EXPECT_EQ(g.player(p).freeSpins, 0);
  }
  EXPECT_EQ(g.player(1).name, "ANN");
  EXPECT_EQ(g.player(2).name, "BOB");

  g.keys("F5");
  g.keys("Space");
  g.type("n");
  EXPECT_FALSE(g.h().ended()) << "the closing screen waits for a key";
  // Queues the key that the closing screen waits for. run() then carries the program on to its
  // exit, where the status can be read.
  g.h().text(" ");
  const RunResult end = g.h().run();
  EXPECT_EQ(end.kind, RunResult::Kind::Exited);
  EXPECT_EQ(end.status, 0);
}

// Runs all the RoundEndTest cases above once for each edition, with editionName supplying the
// suffix.
INSTANTIATE_TEST_SUITE_P(Editions, RoundEndTest,
                         testing::Values(EditionId::Spinword, EditionId::Turnword), editionName);

}  // namespace
}  // namespace sw::test

// SPDX-License-Identifier: MIT
// The turn engine played through the harness: scoring, the wheel's special slots, the letter
// prompt's rules and its 15 seconds, buying vowels and the end of the consonants.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game_session.h"

namespace sw::test {
namespace {

// B A N A N A _ S P L I T: 7 hidden consonants, 4 hidden vowels; the phrase row starts at
// column 28, so character k stands at column 2k + 26.
const Puzzles kBanana = {{"FOOD", "BANANA SPLIT"}};
constexpr int kBananaCol(int k) { return 2 * k + 26; }

bool contains(const std::vector<std::string>& sounds, const std::vector<std::string>& run) {
  return std::search(sounds.begin(), sounds.end(), run.begin(), run.end()) != sounds.end();
}

// What a miss sounds like in each edition, and how long it takes: SPINWORD's six notes and a
// pause of a second, TURNWORD's low note and a rest of a tick.
struct MissSound {
  std::vector<std::string> sounds;
  double seconds;
};

MissSound missSound(EditionId id) {
  if (id == EditionId::Spinword) {
    return {{"tone 1836 0.055", "tone 994 2", "tone 1836 0.055", "tone 0 1", "tone 2000 0.055",
             "tone 838 1"},
            4.165 / kTicksPerSecond + 1};
  }
  return {{"tone 37 10", "rest 1"}, 11 / kTicksPerSecond};
}

std::vector<std::string> missJingle(EditionId id) { return missSound(id).sounds; }

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The places and texts of the board as each edition shows them, written out here rather
// than read from the edition under test, so a wrong place there fails.
struct BoardPlaces {
  int promptRow, phraseRow, usedLettersRow, congratulationsRow;
  Place f4Legend;
  std::string timeUp, needMoney, soundOnLegend, soundOffLegend;
};

const BoardPlaces& places(EditionId id) {
  static const BoardPlaces spinword{23, 26, 29, 25, {15, 2}, "Time's up!  Next Player", "  You need at least $250",
                                    " [F4]: Sound On    ", " [F4]: Sound Off   "};
  static const BoardPlaces turnword{21, 23, 25, 22, {15, 2}, "Time's up! Next Player", "You need at least $250",
                                    "[F4]: Sound On     ", "[F4]: Sound Off    "};
  return id == EditionId::Spinword ? spinword : turnword;
}

class TurnsTest : public testing::TestWithParam<EditionId> {
 protected:
  const BoardPlaces& at() const { return places(GetParam()); }
};

TEST_P(TurnsTest, ConsonantEarnsTheLandedValueForEveryOccurrence) {
  GameSession g(GetParam(), kBanana);
  g.start({"ANN", "BOB"});
  ASSERT_TRUE(g.spinForDollars());
  const int p = g.state().currentPlayer;
  const std::int16_t landed = g.state().landedValue;
  g.h().sounds();

  g.type("n");  // a small letter counts as its capital

  EXPECT_EQ(g.player(p).roundMoney, 2.0f * landed);
  EXPECT_EQ(g.state().hiddenConsonants, 5);
  EXPECT_EQ(g.state().usedLetters, "N");
  EXPECT_EQ(g.at(at().phraseRow, kBananaCol(3)), 'N');
  EXPECT_EQ(g.at(at().phraseRow, kBananaCol(5)), 'N');
  EXPECT_EQ(g.at(at().phraseRow, kBananaCol(2)), '\xB1') << "the A stays hidden";
  // N is the 11th consonant: column 15 + 2 x 10, reprinted in colour 15.
  EXPECT_EQ(g.at(at().usedLettersRow, 35), 'N');
  EXPECT_EQ(g.attrAt(at().usedLettersRow, 35), 15);
  EXPECT_EQ(g.h().sounds(), (std::vector<std::string>{"bell", "rest 1", "bell", "rest 1"}));
  EXPECT_TRUE(g.atMenu());
  EXPECT_EQ(g.state().currentPlayer, p) << "a found letter keeps the turn";
}

TEST_P(TurnsTest, UsedOrAbsentLetterIsAMissThatPassesTheTurn) {
  GameSession g(GetParam(), kBanana);
  g.start({"ANN", "BOB"});
  ASSERT_TRUE(g.spinForDollars());
  g.type("N");

  struct Case {
    const char* letter;
    const char* usedAfter;
  };
  for (const Case& c : {Case{"N", "N"}, Case{"Z", "NZ"}}) {
    SCOPED_TRACE(c.letter);
    ASSERT_TRUE(g.spinForDollars());
    const int p = g.state().currentPlayer;
    const float money = g.player(p).roundMoney;
    g.h().sounds();
    const double before_s = g.h().time();
    g.type(c.letter);
    EXPECT_EQ(g.h().sounds(), missJingle(GetParam()));
    EXPECT_NEAR(g.h().time() - before_s, missSound(GetParam()).seconds, 1e-9);
    EXPECT_EQ(g.player(p).roundMoney, money);
    EXPECT_EQ(g.state().usedLetters, c.usedAfter);
    EXPECT_EQ(g.state().hiddenConsonants, 5);
    EXPECT_TRUE(g.atMenu());
    EXPECT_EQ(g.state().currentPlayer, 3 - p);
  }
  EXPECT_EQ(g.at(at().usedLettersRow, 55), 'Z');
}

// Spins until each special slot has come with and without a marker held, checking each
// outcome against the rules: FREE SPIN adds a marker and keeps the turn; BANKRUPT empties
// the round money only; LOSE TURN and BANKRUPT pass the turn after the miss jingle, or with a
// marker held go straight to the free-spin question.
TEST_P(TurnsTest, SpecialSlotsWithAndWithoutAMarker) {
  GameSession g(GetParam(), kBanana);
  g.start({"ANN", "BOB"});
  bool free_spin = false, bankrupt_marker = false, bankrupt_none = false, lose_marker = false,
       lose_none = false;
  const std::vector<std::string> jingle = missJingle(GetParam());

  for (int spin = 0; spin < 400; ++spin) {
    if (free_spin && bankrupt_marker && bankrupt_none && lose_marker && lose_none) break;
    ASSERT_TRUE(g.atMenu());
    const int p = g.state().currentPlayer;
    g.player(p).roundMoney = 300;
    g.player(p).total = 1000;
    const int markers = g.player(p).freeSpins;
    g.h().sounds();
    g.keys("F1");
    const std::int16_t landed = g.state().landedValue;
    const std::vector<std::string> sounds = g.h().sounds();
    const int marker_col = 22 * p - 8;

    if (landed >= 2) {
      g.advance(16);
      if (!g.atMenu()) g.type("N");
      continue;
    }
    SCOPED_TRACE("landed " + std::to_string(landed) + " markers " + std::to_string(markers));
    EXPECT_TRUE(contains(sounds, {"tone 70 6"}));
    EXPECT_EQ(g.player(p).total, 1000.0f);
    EXPECT_TRUE(g.state().usedLetters.empty()) << "no letter is called";

    if (landed == slot::FreeSpin) {
      free_spin = true;
      EXPECT_EQ(g.player(p).freeSpins, markers + 1);
      EXPECT_EQ(g.textAt(4, marker_col, 10), std::to_string((markers + 1) % 10) + "FREE SPIN");
      EXPECT_EQ(g.player(p).roundMoney, 300.0f);
      EXPECT_TRUE(g.atMenu());
      EXPECT_EQ(g.state().currentPlayer, p);
      continue;
    }
    const bool bankrupt = landed == slot::Bankrupt;
    EXPECT_EQ(g.player(p).roundMoney, bankrupt ? 0.0f : 300.0f);
    if (markers > 0) {
      (bankrupt ? bankrupt_marker : lose_marker) = true;
      EXPECT_FALSE(contains(sounds, jingle)) << "a marker held skips the jingle";
      EXPECT_TRUE(startsWith(g.row(at().promptRow), "Use FREE SPIN ?(Y/N)")) << g.row(at().promptRow);
      g.type("x");  // anything but Y or N is ignored
      ASSERT_FALSE(g.atMenu());
      g.type("y");
      EXPECT_EQ(g.player(p).freeSpins, markers - 1);
      EXPECT_EQ(g.textAt(4, marker_col, 10),
                markers == 1 ? std::string(10, ' ') : std::to_string(markers - 1) + "FREE SPIN");
      EXPECT_EQ(g.state().currentPlayer, p) << "the marker keeps the turn";
    } else {
      (bankrupt ? bankrupt_none : lose_none) = true;
      EXPECT_TRUE(contains(sounds, jingle));
      EXPECT_EQ(g.state().currentPlayer, 3 - p);
    }
    EXPECT_TRUE(g.atMenu());
  }
  EXPECT_TRUE(free_spin && bankrupt_marker && bankrupt_none && lose_marker && lose_none);
}

TEST_P(TurnsTest, VowelAfterASpinIsRefusedAndRestartsTheFifteenSeconds) {
  GameSession g(GetParam(), kBanana);
  g.start({"ANN"});
  ASSERT_TRUE(g.spinForDollars());
  g.advance(10);
  g.h().sounds();
  g.type("a");
  EXPECT_EQ(g.h().sounds(), (std::vector<std::string>{"bell", "bell"}));
  EXPECT_TRUE(g.state().usedLetters.empty());
  EXPECT_TRUE(startsWith(g.row(at().promptRow), "What letter please ?")) << g.row(at().promptRow);

  g.advance(14);  // 24 seconds after the spin, 14 after the new prompt
  EXPECT_FALSE(g.atMenu());
  EXPECT_FALSE(startsWith(g.row(at().promptRow), at().timeUp)) << g.row(at().promptRow);

  g.h().sounds();
  g.advance(2);
  EXPECT_TRUE(startsWith(g.row(at().promptRow), at().timeUp)) << g.row(at().promptRow);
  std::vector<std::string> expected = {"bell"};
  for (const std::string& s : missJingle(GetParam())) expected.push_back(s);
  EXPECT_EQ(g.h().sounds(), expected);
  EXPECT_TRUE(g.atMenu());
  EXPECT_EQ(g.player(1).roundMoney, 0.0f);
}

TEST_P(TurnsTest, NonLettersAreIgnoredWhileTheClockRuns) {
  GameSession g(GetParam(), kBanana);
  g.start({"ANN"});
  ASSERT_TRUE(g.spinForDollars());
  g.type("7 -");
  g.keys("F2 Enter");
  EXPECT_FALSE(g.atMenu());
  EXPECT_TRUE(g.state().usedLetters.empty());
  g.advance(16);
  EXPECT_TRUE(startsWith(g.row(at().promptRow), at().timeUp));
}

// The time of day starts again at midnight; a prompt opened just before it must still end.
TEST_P(TurnsTest, FifteenSecondsHoldAcrossMidnight) {
  GameSession g(GetParam(), kBanana, 86400 - 90);
  g.start({"ANN"});
  ASSERT_LT(g.h().time(), 86392);
  g.advance(86392 - g.h().time());
  for (int i = 0; i < 6 && g.state().landedValue < 2; ++i) {
    g.keys("F1");
    if (g.state().landedValue < 2 && !g.atMenu()) g.type("N");
  }
  ASSERT_GE(g.state().landedValue, 2) << "no dollar slot came";
  for (Player& p : g.state().players) p.freeSpins = 0;
  const double prompt_at = g.h().time();
  ASSERT_GE(prompt_at, 86392);
  ASSERT_LT(prompt_at, 86399);

  g.advance(86400 - prompt_at + 1);  // just past midnight, 2 to 9 seconds in
  ASSERT_LT(g.h().time(), 100) << "the clock wrapped";
  const double elapsed = g.h().time() + 86400 - prompt_at;
  g.advance(14.9 - elapsed);
  EXPECT_FALSE(g.atMenu()) << "prompt at " << prompt_at << ", now " << g.h().time();
  g.advance(0.3);
  EXPECT_TRUE(startsWith(g.row(at().promptRow), at().timeUp)) << g.row(at().promptRow);
  EXPECT_TRUE(g.atMenu());
}

struct VowelCase {
  const char* name;
  const char* phrase;
  float money;
  const char* message;  // nullptr: the vowel is paid for and asked
};

void PrintTo(const VowelCase& c, std::ostream* os) { *os << c.name; }

class BuyVowelTest : public testing::TestWithParam<std::tuple<EditionId, VowelCase>> {};

TEST_P(BuyVowelTest, PriceAndRefusals) {
  const auto& [id, c] = GetParam();
  const auto at = [id = id] { return places(id); };
  GameSession g(id, {{"FOOD", c.phrase}});
  g.start({"ANN"});
  g.player(1).roundMoney = c.money;
  g.h().sounds();
  g.keys("F2");
  EXPECT_EQ(g.state().landedValue, 0);
  if (c.message) {
    const std::string message = std::string(c.message) == "need" ? at().needMoney : c.message;
    EXPECT_TRUE(startsWith(g.row(at().promptRow), message)) << g.row(at().promptRow);
    EXPECT_EQ(g.player(1).roundMoney, c.money) << "nothing is charged";
    EXPECT_EQ(g.h().sounds(), (std::vector<std::string>{"rest 15", "rest 1"}));
    EXPECT_TRUE(g.atMenu());
    return;
  }
  EXPECT_FALSE(g.atMenu());
  EXPECT_TRUE(g.state().buyingVowel);
  EXPECT_EQ(g.player(1).roundMoney, c.money - 250);
}

const VowelCase kVowelCases[] = {
    {"ExactlyTheFee", "BANANA SPLIT", 250, nullptr},
    {"OneDollarShort", "BANANA SPLIT", 249, "need"},
    {"NoVowelHidden", "RHYTHM", 5000, "All the vowels have been bought"},
};

INSTANTIATE_TEST_SUITE_P(
    Cases, BuyVowelTest,
    testing::Combine(testing::Values(EditionId::Spinword, EditionId::Turnword),
                     testing::ValuesIn(kVowelCases)),
    [](const auto& param_info) {
      return std::string(std::get<0>(param_info.param) == EditionId::Spinword ? "Spinword_"
                                                                         : "Turnword_") +
             std::get<1>(param_info.param).name;
    });

TEST_P(TurnsTest, BoughtVowelRevealsEveryOccurrenceAndEarnsNothing) {
  GameSession g(GetParam(), kBanana);
  g.start({"ANN"});
  g.player(1).roundMoney = 250;
  g.keys("F2");
  g.type("BS");  // consonants are not taken while buying a vowel
  EXPECT_FALSE(g.atMenu());
  EXPECT_TRUE(g.state().usedLetters.empty());
  g.type("a");
  EXPECT_EQ(g.state().hiddenVowels, 1);
  EXPECT_EQ(g.state().hiddenConsonants, 7);
  EXPECT_EQ(g.player(1).roundMoney, 0.0f);
  for (int k : {2, 4, 6}) EXPECT_EQ(g.at(at().phraseRow, kBananaCol(k)), 'A') << k;
  EXPECT_TRUE(g.atMenu());
  EXPECT_FALSE(g.state().buyingVowel) << "the menu ends the purchase";

  // A vowel already bought is a miss, and the fee stays paid; so is a time-out.
  g.player(1).roundMoney = 600;
  g.keys("F2");
  g.type("A");
  EXPECT_EQ(g.player(1).roundMoney, 350.0f);
  EXPECT_TRUE(g.atMenu());
  g.keys("F2");
  g.advance(16);
  EXPECT_EQ(g.player(1).roundMoney, 100.0f);
  EXPECT_EQ(g.state().hiddenVowels, 1);
  EXPECT_TRUE(g.atMenu());
}

// A X E: one consonant, so its reveal is the last; then the vowels complete the board.
TEST_P(TurnsTest, LastConsonantNoticeAndABoardCompletedByALetter) {
  GameSession g(GetParam(), {{"TOOLS", "AXE"}});
  g.start({"ANN"});
  ASSERT_TRUE(g.spinForDollars());
  g.h().sounds();
  g.type("X");
  EXPECT_EQ(g.state().hiddenConsonants, 0);
  EXPECT_EQ(g.textAt(at().promptRow, 51, 29), "There are NO MORE CONSONANTS!");
  EXPECT_EQ(g.h().sounds(), (std::vector<std::string>{"bell", "rest 1", "rest 15", "rest 1"}));
  EXPECT_TRUE(g.atMenu());

  g.keys("F1");  // nothing left to spin for: the notice again, no spin
  EXPECT_EQ(g.h().sounds(), (std::vector<std::string>{"rest 15", "rest 1"}));
  EXPECT_TRUE(g.atMenu());

  g.player(1).roundMoney = 1000;
  g.keys("F2");
  g.type("A");
  EXPECT_TRUE(g.atMenu());
  g.keys("F2");
  g.type("E");
  // Nothing hidden: the turn menu gives the round to the player at once.
  EXPECT_FALSE(g.atMenu());
  EXPECT_EQ(g.player(1).total, 500.0f);
  EXPECT_EQ(g.state().round, 2);
  EXPECT_TRUE(startsWith(g.row(at().congratulationsRow), "Congratulations!! ANN"))
      << g.row(at().congratulationsRow);
}

TEST_P(TurnsTest, SoundToggleAndOtherKeysAtTheMenu) {
  GameSession g(GetParam(), kBanana);
  g.start({"ANN"});
  const Place legend = at().f4Legend;
  g.h().sounds();
  g.type("x");
  EXPECT_EQ(g.h().sounds(), (std::vector<std::string>{"tone 523 6", "rest 1"}));

  g.keys("F4");
  EXPECT_FALSE(g.state().soundOn);
  EXPECT_EQ(g.textAt(legend.row, legend.col, at().soundOnLegend.size()), at().soundOnLegend);
  EXPECT_TRUE(g.atMenu()) << "the wait goes on with the keys armed";
  g.keys("Enter Up");
  EXPECT_TRUE(g.h().sounds().empty());

  g.keys("F4");
  EXPECT_TRUE(g.state().soundOn);
  EXPECT_EQ(g.textAt(legend.row, legend.col, at().soundOffLegend.size()), at().soundOffLegend);
  g.keys("Down");
  EXPECT_EQ(g.h().sounds(), (std::vector<std::string>{"tone 523 6", "rest 1"}));
}

TEST_P(TurnsTest, SoundOffSilencesTheRevealAndTheJingle) {
  GameSession g(GetParam(), kBanana);
  g.start({"ANN"});
  g.keys("F4");
  ASSERT_TRUE(g.spinForDollars());
  g.h().sounds();
  g.type("N");
  g.keys("F2");  // refused: no money
  EXPECT_TRUE(g.h().sounds().empty());
  ASSERT_TRUE(g.spinForDollars());
  g.h().sounds();
  g.type("Q");
  EXPECT_TRUE(g.h().sounds().empty());
  EXPECT_TRUE(g.atMenu());
}

INSTANTIATE_TEST_SUITE_P(Editions, TurnsTest,
                         testing::Values(EditionId::Spinword, EditionId::Turnword), editionName);

}  // namespace
}  // namespace sw::test

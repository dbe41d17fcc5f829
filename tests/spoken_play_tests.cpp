// SPDX-License-Identifier: MIT
// Spoken play as the player hears it: the messages of a round in each edition, the board's
// reading with hidden and revealed places, the reading keys, and nothing said by default.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/spoken_play.h"
#include "game_session.h"

namespace sw {
namespace {

using Lines = std::vector<std::string>;

// Matches a whole message exactly; a message that merely holds the text does not count.
bool contains(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string joined(const Lines& lines) {
  std::string out;
  for (const std::string& l : lines) out += "  [" + l + "]\n";
  return out;
}

// Semicolons part the words and commas the pieces within a word. A sign ends a run of hidden
// places, so DON'T counts as 3 letters, apostrophe, 1 letter, and a sign standing alone is still a
// word.
TEST(PhraseShape, CountsLettersWordByWordAndNamesTheSignsShown) {
  const struct {
    const char* phrase;
    const char* shape;
  } cases[] = {
      {"ABC-DEF-GHI", "1 word: 3 letters, dash, 3 letters, dash, 3 letters"},
      {"A SET OF CAR KEYS", "5 words: 1 letter; 3 letters; 2 letters; 3 letters; 4 letters"},
      {"DON'T STOP", "2 words: 3 letters, apostrophe, 1 letter; 4 letters"},
      {"MR. & MRS. SMITH", "4 words: 2 letters, dot; and sign; 3 letters, dot; 5 letters"},
      {"ROCK 'N' ROLL", "3 words: 4 letters; apostrophe, 1 letter, apostrophe; 4 letters"},
      {"AB  CD", "2 words: 2 letters; 2 letters"},  // two blanks are one gap
      {"R2-D2", "1 word: 2 letters, dash, 2 letters"},  // digits are hidden places too
  };
  for (const auto& c : cases) EXPECT_EQ(phraseShape(c.phrase), c.shape) << c.phrase;
}

TEST(LetterMessage, TellsHowManyWereFoundOrThatItMissed) {
  EXPECT_EQ(letterMessage('T', 2, false), "There are 2 T's.");
  EXPECT_EQ(letterMessage('A', 1, false), "There is 1 A.");
  EXPECT_EQ(letterMessage('Z', 0, false), "There is no Z.");
  // Being called before outranks the count: 0 found would otherwise read as a miss.
  EXPECT_EQ(letterMessage('T', 0, true), "T was called before.");
}

TEST(TurnMessage, TellsWhoseTurnTheirRoundMoneyAndTheirFreeSpins) {
  GameState s;
  s.playerCount = 2;
  s.currentPlayer = 2;
  s.player(1).name = "ANN";
  // 1250 is the round's money and 3000 the total, as the money reading below tells them apart.
  s.player(2) = Player{"BOB", 1250, 3000, 0};
  EXPECT_EQ(turnMessage(s), "BOB, your turn: $1250 this round.");
  // Free spins are mentioned only when there are some, and the word follows the number: 1 free
  // spin, 2 free spins.
  s.player(2).freeSpins = 1;
  EXPECT_EQ(turnMessage(s), "BOB, your turn: $1250 this round, 1 free spin.");
  s.player(2).freeSpins = 2;
  EXPECT_EQ(moneyReading(s), "ANN: $0 this round, $0 in total. BOB: $1250 this round, $3000 in total, 2 free spins.");
}

TEST(BoardReading, CalledLettersShowAndEveryOtherPlaceIsABlank) {
  GameState s;
  s.playerCount = 1;
  s.category = "PHRASE";
  s.phrase = "DON'T STOP 2";
  EXPECT_EQ(boardReading(s),
            "Category: PHRASE. Word 1: blank, blank, blank, apostrophe, blank. Word 2: blank, blank, "
            "blank, blank. Word 3: blank.");
  // T and O uncover their places in both words. Z is not in the phrase and changes nothing, and
  // the digit 2 stays blank because it was not called. The apostrophe shows from the start.
  s.usedLetters = "TOZ";
  EXPECT_EQ(boardReading(s),
            "Category: PHRASE. Word 1: blank, O, blank, apostrophe, T. Word 2: blank, T, O, blank. "
            "Word 3: blank.");
  EXPECT_EQ(boardReading(GameState{}), "There is no puzzle on the board yet.");
}

// Holds no state of its own: each test builds its session for the edition given as the parameter.
class SpokenRound : public ::testing::TestWithParam<EditionId> {};

// A round of two players: the round start, spins, a found and a missed letter, the solve,
// the next round's start, the standings with the winner, and the top ten.
TEST_P(SpokenRound, EveryStepOfARoundIsSaid) {
  // The single puzzle serves both rounds, so the shape expected in round 2 is again 1, 3 and 5
  // letters.
  test::GameSession g(GetParam(), {{"THING", "A RED APPLE"}});
  g.h().setSpeak(true);
  g.start({"ANN", "BOB"});
  // Each call of speech() gives only what was said since the call before. That is why exact lists
  // can be compared below, and why a result is sometimes thrown away to start afresh.
  Lines said = g.h().speech();
  EXPECT_TRUE(contains(said, "Do you want instructions (Y/N) ?")) << joined(said);
  EXPECT_TRUE(contains(said, "Player 2 what is your name ? BOB")) << joined(said);
  // Guards the indexes counted back from the end, which would wrap round on a shorter list.
  ASSERT_GE(said.size(), 3u);
  EXPECT_EQ(said[said.size() - 3],
            "Round 1. Category: THING. 3 words: 1 letter; 3 letters; 5 letters. ANN, total $0. BOB, total $0.");
  EXPECT_EQ(said[said.size() - 2], "ANN, your turn: $0 this round.");
  EXPECT_EQ(said.back(), menuMessage());

  ASSERT_TRUE(g.spinForDollars());
  const int landed = g.state().landedValue;
  g.state().players[0].roundMoney = 0;  // whatever the spins on the way left
  said = g.h().speech();
  ASSERT_GE(said.size(), 2u);
  EXPECT_EQ(said[said.size() - 2], "The wheel stops on $" + std::to_string(landed) + ".");
  EXPECT_EQ(said.back(), "What letter please ?");

  // Taken from the state rather than fixed as ANN, so the check holds whoever has the turn after
  // the spins.
  const int player = g.state().currentPlayer;
  const std::string name = g.state().player(player).name;
  // APPLE has two P's, each paying the landed value: from an empty purse, $300 on the wheel makes
  // $600.
  g.type("P");
  EXPECT_EQ(g.h().speech(), (Lines{"There are 2 P's.", name + ", your turn: $" + std::to_string(2 * landed) +
                                                          " this round."}));

  ASSERT_TRUE(g.spinForDollars());
  (void)g.h().speech();
  const int misser = g.state().currentPlayer;
  g.type("Z");
  said = g.h().speech();
  ASSERT_EQ(said.size(), 2u) << joined(said);
  EXPECT_EQ(said[0], "There is no Z.");
  // With two players this gives the other one: 1 becomes 2, and 2 becomes 1. The misser is noted
  // before the letter is typed, since the miss passes the turn.
  const int next = misser % 2 + 1;
  EXPECT_EQ(said[1], g.state().player(next).name + ", your turn: $" +
                         std::to_string(static_cast<int>(g.state().player(next).roundMoney)) + " this round.");

  const std::string winner = g.state().player(next).name;
  // With an empty purse the solve is expected to pay $200, which fixes the sum in the checks below
  // whatever the wheel gave.
  g.state().player(next).roundMoney = 0;
  g.solve();
  said = g.h().speech();
  ASSERT_FALSE(said.empty());
  EXPECT_TRUE(contains(said, "What is your guess ?")) << joined(said);
  EXPECT_EQ(said.back(), "Congratulations!! " + winner + std::string(g.e().youHaveWon) +
                             "$200. Strike any key to continue...");

  g.keys("Enter");
  said = g.h().speech();
  // Only the solver's total grows. The other player may still hold money from the P's, but it is
  // not carried into the total, which stays at $0.
  const std::string ann_total = winner == "ANN" ? "$200" : "$0";
  const std::string bob_total = winner == "BOB" ? "$200" : "$0";
  EXPECT_TRUE(contains(said, "Round 2. Category: THING. 3 words: 1 letter; 3 letters; 5 letters. ANN, total " +
                                 ann_total + ". BOB, total " + bob_total + "."))
      << joined(said);

  // Pressed once round 2 has begun, yet the standings count only the finished round.
  g.keys("F5");
  said = g.h().speech();
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), "After 1 rounds the standings are: ANN " + ann_total + "; BOB " + bob_total + ". " +
                             winner + " Wins!!! Press any key to continue.");
  g.keys("Enter");
  said = g.h().speech();
  ASSERT_GE(said.size(), 2u) << joined(said);
  EXPECT_EQ(said[0], "TOP TEN WHEELERS");
  EXPECT_EQ(said[1], "1. " + winner + " 200");
  EXPECT_EQ(said.back(), "Play again (y/n) ?");
}

// The reading keys answer from the state of the round; Ctrl+S silences and speaks again.
TEST_P(SpokenRound, ReadingKeysAnswerAndSpeechSwitchesOffAndOn) {
  test::GameSession g(GetParam(), {{"THING", "A RED APPLE"}});
  g.h().setSpeak(true);
  g.start({"ANN"});
  ASSERT_TRUE(g.spinForDollars());
  g.type("P");
  (void)g.h().speech();

  g.h().requestSpeech(SpeechRequest::Board);
  g.h().requestSpeech(SpeechRequest::UsedLetters);
  g.h().requestSpeech(SpeechRequest::Money);
  // A reading is itself a message, so Repeat says the money again; hence it stands twice in the
  // expected list.
  g.h().requestSpeech(SpeechRequest::Repeat);
  // The sum depends on the spins, so it is read from the state. The total is still $0 because no
  // round has been solved.
  const std::string money = "ANN: $" + std::to_string(static_cast<int>(g.player(1).roundMoney)) +
                            " this round, $0 in total.";
  EXPECT_EQ(g.h().speech(),
            (Lines{"Category: THING. Word 1: blank. Word 2: blank, blank, blank. Word 3: blank, P, P, blank, blank.",
                   "Used letters: P.", money, money}));

  // The switch announces itself before falling silent; the board request that follows gets no
  // answer.
  g.h().requestSpeech(SpeechRequest::Toggle);
  g.keys("F4");  // the sound switches, and nothing is said of it
  g.h().requestSpeech(SpeechRequest::Board);
  EXPECT_EQ(g.h().speech(), Lines{"Speech off"});
  g.h().requestSpeech(SpeechRequest::Toggle);
  // The second press shows that the first one worked unheard: sound went off in silence and now
  // comes on again, which is said.
  g.keys("F4");
  EXPECT_EQ(g.h().speech(), (Lines{"Speech on", "Sound is on"}));
}

// The menu's keys are told at the first turn of a run, and again for a key the menu does not take.
TEST_P(SpokenRound, TheMenuIsToldOnceAndThenOnRequest) {
  test::GameSession g(GetParam(), {{"THING", "A RED APPLE"}});
  g.h().setSpeak(true);
  g.start({"ANN", "BOB"});
  EXPECT_EQ(g.h().speech().back(), menuMessage());
  ASSERT_TRUE(g.spinForDollars());
  g.type("Z");  // a miss: BOB's turn
  Lines said = g.h().speech();
  EXPECT_FALSE(contains(said, menuMessage())) << joined(said);
  // X is no menu key, so BOB hears the menu and nothing else.
  g.type("X");
  EXPECT_EQ(g.h().speech(), Lines{menuMessage()});
}

// Spoken play is never set here, and the Toggle request must not start it.
TEST_P(SpokenRound, NothingIsSaidWithoutSpokenPlay) {
  test::GameSession g(GetParam(), {{"THING", "A RED APPLE"}});
  g.start({"ANN"});
  ASSERT_TRUE(g.spinForDollars());
  g.type("P");
  g.h().requestSpeech(SpeechRequest::Toggle);
  g.h().requestSpeech(SpeechRequest::Board);
  g.keys("F3");
  EXPECT_TRUE(g.h().speech().empty());
}

// Runs every SpokenRound test once per edition, with the edition's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Editions, SpokenRound, ::testing::Values(EditionId::Spinword, EditionId::Turnword),
                         test::editionName);

}  // namespace
}  // namespace sw

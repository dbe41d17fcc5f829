// SPDX-License-Identifier: MIT
// The board: the hidden phrase and its category, the score panels, the markers and the
// used-letters row at a round start, and the choice of puzzles over a whole run.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game_session.h"

namespace sw::test {
namespace {

constexpr char kHidden = '\xB1';

class BoardTest : public testing::TestWithParam<EditionId> {};

struct PhraseCase {
  const char* name;
  std::string phrase;
  int startCol;  // where the first character stands
  int vowels;
  int consonants;
};

// Each character stands at start + 2(k - 1) with a blank after it; the marks and blanks show
// at once, everything else is a hidden cell.
TEST_P(BoardTest, PhraseCellsAndHiddenCounts) {
  const std::vector<PhraseCase> cases = {
      {"hyphens", "DOG-EAT-DOG", 29, 4, 5},
      {"one vowel", "A", 39, 1, 0},
      {"39 characters", "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKL", 1, 8, 30},
      {"40 characters", "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLM", 1, 8, 31},
      {"marks", "IT'S A B&B. NO", 26, 3, 5},
      {"other signs", "R2d2!", 35, 0, 5},
  };
  for (const PhraseCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameSession g(GetParam(), {{"THING", c.phrase}});
    g.start({"ANN"});
    const int row = g.e().phraseRow;
    EXPECT_EQ(g.state().phrase, c.phrase);
    EXPECT_EQ(g.state().hiddenVowels, c.vowels);
    EXPECT_EQ(g.state().hiddenConsonants, c.consonants);
    if (c.startCol > 1) {
      EXPECT_EQ(g.at(row, c.startCol - 1), ' ');
    }
    for (std::size_t k = 0; k < c.phrase.size(); ++k) {
      const int col = c.startCol + 2 * static_cast<int>(k);
      const char ch = c.phrase[k];
      const bool shown = ch == '\'' || ch == '-' || ch == '.' || ch == '&' || ch == ' ';
      EXPECT_EQ(g.at(row, col), shown ? ch : kHidden) << "column " << col;
      EXPECT_EQ(g.at(row, col + 1), ' ') << "column " << col + 1;
    }
  }
}

TEST_P(BoardTest, DogEatDogShowsItsHyphensAt35And43) {
  GameSession g(GetParam(), {{"PHRASE", "DOG-EAT-DOG"}});
  g.start({"ANN"});
  const int row = g.e().phraseRow;
  EXPECT_EQ(g.textAt(row, 29, 22), "\xB1 \xB1 \xB1 - \xB1 \xB1 \xB1 - \xB1 \xB1 \xB1 ");
  EXPECT_EQ(g.at(row, 35), '-');
  EXPECT_EQ(g.at(row, 43), '-');
}

// A phrase of 40 characters fills columns 1 to 80, and a called letter is revealed in the
// cell the board drew for it.
TEST_P(BoardTest, FortyCharacterPhraseRevealsInItsOwnCells) {
  const std::string phrase = "BABABABABABABABABABABABABABABABABABABABA";
  ASSERT_EQ(phrase.size(), 40u);
  GameSession g(GetParam(), {{"THING", phrase}});
  g.start({"ANN"});
  ASSERT_TRUE(g.spinForDollars());
  g.type("B");
  const int row = g.e().phraseRow;
  for (int k = 1; k <= 40; ++k) {
    EXPECT_EQ(g.at(row, 2 * k - 1), k % 2 == 1 ? 'B' : kHidden) << "character " << k;
  }
  EXPECT_EQ(g.state().hiddenConsonants, 0);
}

TEST_P(BoardTest, CategoryCentredOnColumn40) {
  struct Case {
    std::string category;
    int col;
  };
  const std::vector<Case> cases = {
      {"", 40}, {"X", 40}, {"FOOD", 38}, {"ABCDEFGHIJKLMNOPQRST", 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    GameSession g(GetParam(), {{c.category, "HOT DOG"}});
    g.start({"ANN"});
    const int row = g.e().categoryRow;
    EXPECT_EQ(g.row(row), std::string(static_cast<std::size_t>(c.col - 1), ' ') + c.category +
                              std::string(80 - static_cast<std::size_t>(c.col - 1) -
                                              c.category.size(),
                                          ' '));
  }
}

// Two players: the panels, the key legend, the hub label, the round title, the version and
// the used-letters row as the first turn finds them.
TEST_P(BoardTest, BoardAtTheFirstTurnOfATwoPlayerGame) {
  GameSession g(GetParam(), {{"FOOD", "HOT DOG"}});
  g.start({"ANN", "BOBBY"});
  const Edition& e = g.e();
  EXPECT_EQ(g.textAt(2, 14, 10), "    ANN   ");
  EXPECT_EQ(g.textAt(2, 36, 10), "   BOBBY  ");
  EXPECT_EQ(g.textAt(2, 58, 10), std::string(10, ' '));
  EXPECT_EQ(g.attrAt(2, 18), 14);  // the current player
  EXPECT_EQ(g.attrAt(2, 39), 15);
  for (const int col : {15, 37, 59}) EXPECT_EQ(g.textAt(3, col, 8), "      $0") << col;
  EXPECT_EQ(g.textAt(4, 14, 54), std::string(54, ' '));

  const std::vector<std::string> legend = {" [F1]: Spin Wheel   ", " [F2]: Buy a Vowel  ",
                                           " [F3]: Guess Answer?", " [F4]: Toggle Sound ",
                                           " [F5]: Quit         "};
  for (std::size_t i = 0; i < legend.size(); ++i) {
    EXPECT_EQ(g.textAt(12 + static_cast<int>(i), e.legendCol, 20), legend[i]);
  }
  EXPECT_EQ(g.textAt(e.hubAt.row, e.hubAt.col, 10), e.hubLabel);
  EXPECT_EQ(g.textAt(e.roundTitleAt.row, e.roundTitleAt.col, 10), " Round  1 ");
  EXPECT_EQ(g.textAt(e.versionAt.row, e.versionAt.col, e.versionText.size()), e.versionText);

  const int used = e.usedLettersRow;
  EXPECT_EQ(g.textAt(used, 1, 71),
            "Used Letters: B C D F G H J K L M N P Q R S T V W X Y Z      A E I O U ");
  for (const int col : {15, 55, 62, 70}) EXPECT_EQ(g.attrAt(used, col), 14) << col;
  if (e.keepsBoardPage) {
    EXPECT_EQ(g.h().display().shownPage(), 1);
  }
}

// The name row as the rules draw it: for each panel in turn ten blanks at its cell, then the
// name centred on the cell, a long one reaching out of it on both sides over what stands
// there. A name whose centred start would fall left of column 1 (38 characters for player 1,
// 82 for player 2, 126 for player 3) shows its first 20 characters.
std::string nameRowByTheRules(const std::vector<std::string>& names) {
  std::string row(80, ' ');
  for (int p = 1; p <= 3; ++p) {
    const int cell = 22 * p - 8;
    row.replace(static_cast<std::size_t>(cell - 1), 10, std::string(10, ' '));
    std::string name = p <= static_cast<int>(names.size()) ? names[static_cast<std::size_t>(p - 1)] : std::string(10, ' ');
    if (static_cast<int>(name.size()) > 44 * p - 7) name.resize(20);
    const int start = cell + 5 - static_cast<int>(name.size()) / 2;
    row.replace(static_cast<std::size_t>(start - 1), name.size(), name);
  }
  return row;
}

TEST_P(BoardTest, LongNamesReachOutOfTheirCellsAsTheRulesPlaceThem) {
  struct Case {
    const char* name;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"ThreeOverTwenty", {std::string(30, 'A'), std::string(25, 'B'), std::string(22, 'C')}},
      {"FirstFromColumnOne", {std::string(37, 'A')}},
      {"FirstLeftOpen", {std::string(38, 'A')}},
      {"SecondOverTheFirst", {"ANN", std::string(44, 'B')}},
      {"SecondToColumnEighty", {"ANN", std::string(80, 'B')}},
      {"SecondLeftOpen", {"ANN", std::string(82, 'B')}},
      {"ThirdToColumnEighty", {"ANN", "BOB", std::string(36, 'C')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSession g(GetParam(), {{"FOOD", "HOT DOG"}});
    g.start(c.names);
    for (std::size_t p = 0; p < c.names.size(); ++p) {
      EXPECT_EQ(g.state().player(static_cast<int>(p) + 1).name, c.names[p]);  // kept in full
    }
    EXPECT_EQ(g.row(2), nameRowByTheRules(c.names));
  }
}

// At the start of round 2: the markers, a beep per player taking part, and the alphabet back
// in colour 14.
TEST_P(BoardTest, SecondRoundStart) {
  GameSession g(GetParam(), {{"FOOD", "HOT DOG"}, {"PLACE", "NEW YORK"}});
  g.start({"ANN", "BOB"});
  ASSERT_TRUE(g.spinForDollars());
  const char letter = g.state().phrase[0];  // H or N: a consonant of either phrase
  g.type(std::string(1, letter));
  const int used = g.e().usedLettersRow;
  const int letter_col = letter == 'H' ? 15 + 2 * 5 : 15 + 2 * 10;
  ASSERT_EQ(g.at(used, letter_col), letter);
  EXPECT_EQ(g.attrAt(used, letter_col), 15);

  g.player(1).freeSpins = 2;
  g.player(2).freeSpins = 10;
  g.solve();
  (void)g.h().sounds();
  g.keys("Space");
  ASSERT_TRUE(g.atMenu()) << g.screenDump();
  EXPECT_EQ(g.state().round, 2);
  EXPECT_EQ(g.textAt(4, 14, 10), "2FREE SPIN");
  EXPECT_EQ(g.textAt(4, 36, 10), "0FREE SPIN");
  EXPECT_EQ(g.textAt(4, 58, 10), std::string(10, ' '));
  EXPECT_EQ(g.textAt(g.e().roundTitleAt.row, g.e().roundTitleAt.col, 10), " Round  2 ");
  EXPECT_EQ(g.attrAt(used, letter_col), 14);
  EXPECT_EQ(g.state().usedLetters, "");
  for (const int col : {15, 37}) EXPECT_EQ(g.textAt(3, col, 8), "      $0");

  std::vector<std::string> bells;
  for (const std::string& s : g.h().sounds()) {
    if (s == "bell") bells.push_back(s);
  }
  EXPECT_EQ(bells.size(), 2u);  // one per player taking part, none for the third panel
}

// Solves every round of every game asked for; returns the phrases in the order played.
std::vector<std::string> playRounds(GameSession& g, int games) {
  std::vector<std::string> phrases;
  for (int game = 1; game <= games; ++game) {
    for (int round = 1; round <= kRoundsPerGame; ++round) {
      EXPECT_TRUE(g.atMenu()) << "game " << game << " round " << round << "\n" << g.screenDump();
      if (!g.atMenu()) return phrases;
      phrases.push_back(g.state().phrase);
      g.solve();
      g.keys("Space");
    }
    g.keys("Space");  // the standings, then the play-again question
    if (game < games) g.type("Y");
  }
  return phrases;
}

TEST_P(BoardTest, NoPuzzleTwiceInARun) {
  Puzzles puzzles;
  for (int i = 0; i < 12; ++i) puzzles.push_back({"THING", "PUZZLE " + std::string(1, static_cast<char>('A' + i))});
  GameSession g(GetParam(), puzzles);
  g.start({"ANN"});
  const std::vector<std::string> phrases = playRounds(g, 2);
  ASSERT_EQ(phrases.size(), 10u);
  EXPECT_EQ(std::set<std::string>(phrases.begin(), phrases.end()).size(), 10u);
}

// When every puzzle has been played the list starts over, not with the one just played.
TEST_P(BoardTest, PuzzlesComeAgainOnceAllArePlayed) {
  for (const int count : {1, 2, 3}) {
    SCOPED_TRACE(count);
    Puzzles puzzles;
    for (int i = 0; i < count; ++i) puzzles.push_back({"THING", "PUZZLE " + std::string(1, static_cast<char>('A' + i))});
    GameSession g(GetParam(), puzzles);
    g.start({"ANN"});
    const std::vector<std::string> phrases = playRounds(g, 1);
    ASSERT_EQ(phrases.size(), 5u);
    for (std::size_t i = 0; i < phrases.size(); ++i) {
      if (count > 1 && i > 0) {
        EXPECT_NE(phrases[i], phrases[i - 1]) << "round " << i + 1;
      }
      // Within each pass over the file no puzzle comes twice.
      const std::size_t pass_start = i - i % static_cast<std::size_t>(count);
      for (std::size_t j = pass_start; j < i; ++j) EXPECT_NE(phrases[i], phrases[j]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, BoardTest,
                         testing::Values(EditionId::Spinword, EditionId::Turnword), editionName);

}  // namespace
}  // namespace sw::test

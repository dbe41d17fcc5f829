// SPDX-License-Identifier: MIT
// Keys and key events in the order they were pressed: a function key and the keys typed after
// it, queued in one go at the turn menu as the driver queues them, each reach what reads them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game_session.h"

namespace sw::test {
namespace {

// G O O D _ D O G: consonants G and D, vowel O.
const Puzzles kDog = {{"THING", "GOOD DOG"}};

// A start time whose first spin lands on a dollar slot, so that F1 leads to the letter prompt.
double dollarStart(EditionId id) {
  static std::map<EditionId, double> found;
  if (const auto it = found.find(id); it != found.end()) return it->second;
  for (double t = 43200; t < 43400; ++t) {
    GameSession g(id, kDog, t);
    g.start({"ANN"});
    g.keys("F1");
    if (g.state().landedValue >= 2) return found[id] = t;
  }
  ADD_FAILURE() << "no start time lands the first spin on dollars";
  return 43200;
}

struct Press {
  enum { Key, Text } kind;
  std::string what;  // key names, or text typed
};

struct Case {
  const char* name;
  std::function<void(GameSession&)> arrange;  // at the turn menu, before the presses
  std::vector<Press> presses;                 // all queued before the game runs again
  std::function<void(GameSession&)> check;
};

bool onScreen(GameSession& g, const std::string& text) {
  for (const std::string& line : g.h().lines()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"F1 then a letter: the letter reaches the letter prompt",
       [](GameSession&) {},
       {{Press::Key, "F1"}, {Press::Text, "D"}},
       [](GameSession& g) {
         EXPECT_EQ(g.state().usedLetters, "D");
         EXPECT_GT(g.player(1).roundMoney, 0);
       }},
      {"F3 then the whole solution and Enter: judged right",
       [](GameSession&) {},
       {{Press::Key, "F3"}, {Press::Text, "GOOD DOG"}, {Press::Key, "Enter"}},
       [](GameSession& g) {
         EXPECT_EQ(g.state().guess, "GOOD DOG");
         EXPECT_EQ(g.state().round, 2);
         EXPECT_TRUE(onScreen(g, "Congratulations!!")) << g.screenDump();
       }},
      {"F2 then a vowel: the vowel is bought",
       [](GameSession& g) { g.player(1).roundMoney = 500; },
       {{Press::Key, "F2"}, {Press::Text, "O"}},
       [](GameSession& g) {
         EXPECT_EQ(g.state().usedLetters, "O");
         EXPECT_EQ(g.player(1).roundMoney, 250);
         EXPECT_EQ(g.state().hiddenVowels, 0);
       }},
      {"F5 then a key: the key ends the standings' wait",
       [](GameSession&) {},
       {{Press::Key, "F5"}, {Press::Text, "Q"}},
       [](GameSession& g) {
         EXPECT_TRUE(onScreen(g, "TOP TEN WHEELERS")) << g.screenDump();
         EXPECT_FALSE(onScreen(g, "PRESS ANY KEY TO CONTINUE"));
       }},
      {"a key then F4: the key is read with the sound still on",
       [](GameSession&) {},
       {{Press::Text, "Q"}, {Press::Key, "F4"}},
       [](GameSession& g) {
         EXPECT_EQ(g.h().sounds(), (std::vector<std::string>{"tone 523 6", "rest 1"}));
         EXPECT_FALSE(g.state().soundOn);
         EXPECT_TRUE(g.atMenu());
       }},
      {"F4 then a key: the key is read with the sound off",
       [](GameSession&) {},
       {{Press::Key, "F4"}, {Press::Text, "Q"}},
       [](GameSession& g) {
         EXPECT_TRUE(g.h().sounds().empty());
         EXPECT_FALSE(g.state().soundOn);
         EXPECT_TRUE(g.atMenu());
       }},
      {"a key, F1 and a letter: the choice ends the key's sound, the letter reaches the prompt",
       [](GameSession&) {},
       {{Press::Text, "Q"}, {Press::Key, "F1"}, {Press::Text, "D"}},
       [](GameSession& g) {
         EXPECT_EQ(g.state().usedLetters, "D");
         const std::vector<std::string> sounds = g.h().sounds();
         ASSERT_GE(sounds.size(), 2u);
         EXPECT_EQ(sounds[0], "tone 523 6");
         EXPECT_EQ(sounds[1], "click");  // the spin's first step, no rest before it
       }},
      {"F1 then F2: the second choice is dropped, not bought",
       [](GameSession& g) { g.player(1).roundMoney = 500; },
       {{Press::Key, "F1 F2"}, {Press::Text, "D"}},
       [](GameSession& g) {
         EXPECT_EQ(g.state().usedLetters, "D");
         EXPECT_FALSE(g.state().buyingVowel);
       }},
  };
  return table;
}

class KeyOrderTest : public testing::TestWithParam<EditionId> {};

TEST_P(KeyOrderTest, KeysPressedAfterAFunctionKeyReachWhatReadsNext) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    GameSession g(GetParam(), kDog, dollarStart(GetParam()));
    g.start({"ANN"});
    c.arrange(g);
    g.h().sounds();
    for (const Press& p : c.presses) {
      if (p.kind == Press::Key) {
        ASSERT_TRUE(g.h().key(p.what));
      } else {
        g.h().text(p.what);
      }
    }
    GameSession::expectIdle(g.h().run());
    c.check(g);
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, KeyOrderTest,
                         testing::Values(EditionId::Spinword, EditionId::Turnword), editionName);

}  // namespace
}  // namespace sw::test

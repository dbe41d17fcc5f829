// SPDX-License-Identifier: MIT
// Spoken play in the console layer: which waiting messages a newer one replaces, the text
// screen said line by line as printed, and the window's keys for spoken play.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/display.h"
#include "edition/edition.h"
#include "support/test_backend.h"

namespace sw {
namespace {

using Lines = std::vector<std::string>;

struct RecordSink : SpeechSink {
  void say(SpeechKind kind, const std::string& utf8) override { said.emplace_back(kind, utf8); }
  void hush() override { ++hushes; }
  void screenCleared() override { said.emplace_back(SpeechKind::ScreenLine, "(cleared)"); }
  Lines texts() const {
    Lines out;
    for (const auto& [kind, text] : said) out.push_back(text);
    return out;
  }
  std::vector<std::pair<SpeechKind, std::string>> said;
  int hushes = 0;
};

Lines drain(SpeechQueue& q) {
  Lines out;
  while (auto m = q.pop()) out.push_back(m->text);
  return out;
}

TEST(SpeechQueue, ANewerMessageReplacesAWaitingOneOfItsKindButNewsIsNeverDropped) {
  SpeechQueue q;
  q.push(SpeechKind::Wheel, "The wheel stops on $300.");
  q.push(SpeechKind::ScreenLine, "line 1");
  q.push(SpeechKind::Turn, "ANN, your turn: $0 this round.");
  q.push(SpeechKind::ScreenLine, "line 2");
  q.push(SpeechKind::Letter, "There is no Z.");
  q.push(SpeechKind::Letter, "There are 2 T's.");
  q.push(SpeechKind::Wheel, "The wheel stops on BANKRUPT.");
  q.push(SpeechKind::Turn, "BOB, your turn: $0 this round.");
  EXPECT_EQ(drain(q), (Lines{"line 1", "line 2", "There is no Z.", "There are 2 T's.", "The wheel stops on BANKRUPT.",
                             "BOB, your turn: $0 this round."}));
  for (const SpeechKind kept : {SpeechKind::ScreenLine, SpeechKind::Notice, SpeechKind::Round, SpeechKind::Letter,
                                SpeechKind::RoundEnd, SpeechKind::Standings}) {
    EXPECT_FALSE(replacesWaiting(kept));
  }
}

class SpokenDisplay : public ::testing::Test {
 protected:
  SpokenDisplay() { t.display.setSpeech(&sink, true); }
  test::TestDisplay t{spinwordEdition().screen};
  RecordSink sink;
  Display& d = t.display;
};

TEST_F(SpokenDisplay, TheTextScreenIsSaidLineByLineAsPrinted) {
  d.textMode();
  sink.said.clear();
  d.print("Do you want", false);
  d.print(" instructions (Y/N) ?", false);
  EXPECT_TRUE(sink.said.empty());  // not before the line is complete
  d.locate(10, 1);                 // a move ends it
  d.print("\xC9\xCD\xCD\xBB", true);  // a frame line of box drawing says nothing
  d.print("  1.  Add   puzzles  ", true);
  d.print("Player 1 what is your name ", false);
  d.print("? ", false);
  (void)d.readKey();  // a wait ends what is asked
  d.print("caf\x82", true);
  EXPECT_EQ(sink.texts(), (Lines{"Do you want instructions (Y/N) ?", "1. Add puzzles", "Player 1 what is your name ?",
                                 "caf\u00e9"}));
  for (const auto& [kind, text] : sink.said) EXPECT_EQ(kind, SpeechKind::ScreenLine) << text;

  sink.said.clear();
  d.print("half a line", false);
  d.clear();  // the line is said before the screen goes
  EXPECT_EQ(sink.texts(), (Lines{"half a line", "(cleared)"}));

  sink.said.clear();
  d.graphicsMode();
  d.clear();
  d.print("Used Letters:", true);  // the board is said by the game's own messages
  d.print(" Round 1 ", false);
  (void)d.readKey();
  EXPECT_TRUE(sink.said.empty());
}

TEST_F(SpokenDisplay, RepeatSaysTheLastMessageAgainAndSpeechSwitchesOffAndOn) {
  d.say(SpeechKind::Wheel, "The wheel stops on $300.");
  d.say(SpeechKind::Echo, "A");  // a typed key is not what Ctrl+R repeats
  d.requestSpeech(SpeechRequest::Repeat);
  d.requestSpeech(SpeechRequest::Toggle);
  EXPECT_FALSE(d.speaking());
  EXPECT_EQ(sink.hushes, 1);
  d.say(SpeechKind::Turn, "unheard");
  d.requestSpeech(SpeechRequest::Repeat);
  d.requestSpeech(SpeechRequest::Toggle);
  d.requestSpeech(SpeechRequest::Repeat);  // what was said while off is the last message
  EXPECT_EQ(sink.texts(), (Lines{"The wheel stops on $300.", "A", "The wheel stops on $300.", "Speech off",
                                 "Speech on", "unheard"}));
}

TEST_F(SpokenDisplay, ReadingKeysGoToTheGameOnlyWhileSpeaking) {
  std::vector<SpeechRequest> asked;
  d.onSpeechRequest([&asked](SpeechRequest r) { asked.push_back(r); });
  d.requestSpeech(SpeechRequest::Board);
  d.requestSpeech(SpeechRequest::Toggle);
  d.requestSpeech(SpeechRequest::Money);
  d.requestSpeech(SpeechRequest::Toggle);
  d.requestSpeech(SpeechRequest::UsedLetters);
  EXPECT_EQ(asked, (std::vector<SpeechRequest>{SpeechRequest::Board, SpeechRequest::UsedLetters}));
}

// A window's reading key waits its turn behind the keys pressed before it, is answered at the
// next step boundary, and is no key to the game: it neither ends a pause nor is read.
TEST_F(SpokenDisplay, ReadingKeysTakeTheirTurnInTheKeyQueue) {
  std::vector<std::string> log;
  d.onSpeechRequest([&](SpeechRequest) { log.push_back("board"); });
  d.onKey(KeyEvent::F4, [&] { log.push_back("F4"); });
  d.armKey(KeyEvent::F4);

  d.pressSpeechKey(SpeechRequest::Board);
  EXPECT_FALSE(d.keyQueued());
  d.pressKey("A");
  d.pressSpeechKey(SpeechRequest::Board);
  d.pressKey(extendedKey(scan::F4));
  d.pressKey("B");
  EXPECT_TRUE(log.empty());  // nothing before a step boundary

  EXPECT_EQ(d.readKey(), "A");  // the reading before it is answered first
  EXPECT_EQ(log, (std::vector<std::string>{"board"}));
  EXPECT_EQ(d.readKey(), "");  // the reading, then F4's action, not a key
  EXPECT_EQ(log, (std::vector<std::string>{"board", "board", "F4"}));
  EXPECT_EQ(d.readKey(), "B");

  d.pressSpeechKey(SpeechRequest::Board);
  EXPECT_EQ(d.readKey(), "");  // answered, and nothing to read
  EXPECT_EQ(log.size(), 4u);
  EXPECT_FALSE(d.keyQueued());
}

TEST(SpeechOff, WithoutAVoiceNothingIsKeptAndTheKeysDoNothing) {
  test::TestDisplay t{spinwordEdition().screen};
  bool asked = false;
  t.display.onSpeechRequest([&asked](SpeechRequest) { asked = true; });
  t.display.print("text", true);
  t.display.requestSpeech(SpeechRequest::Toggle);
  t.display.requestSpeech(SpeechRequest::Board);
  EXPECT_FALSE(asked);
  EXPECT_FALSE(t.display.speaking());
}

}  // namespace
}  // namespace sw

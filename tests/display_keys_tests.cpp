// SPDX-License-Identifier: MIT
// The keyboard: key events, pauses, the lock-key byte; and the random numbers.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/display.h"
#include "support/test_backend.h"

namespace sw {
namespace {

using test::TestDisplay;

TEST(KeyEvents, ScanCodesRoundTrip) {
  for (int i = 0; i < kKeyEventCount; ++i) {
    const auto event = static_cast<KeyEvent>(i);
    EXPECT_EQ(keyEventOf(extendedKey(scanCodeOf(event))), event);
  }
  EXPECT_EQ(scanCodeOf(KeyEvent::F1), 59);
  EXPECT_EQ(keyEventOf(extendedKey(scan::F6)), std::nullopt);
  EXPECT_EQ(keyEventOf(ordinaryKey(59)), std::nullopt);  // ";" is no event
}

TEST(KeyEvents, KeysAndKeyEventsAreTakenInTheOrderTheyWerePressed) {
  TestDisplay t(spinwordEdition().screen);
  Display& d = t.display;
  std::vector<std::string> log;
  d.onKey(KeyEvent::F1, [&] { log.push_back("F1"); });
  d.onKey(KeyEvent::Up, [&] { log.push_back("Up"); });
  d.armKey(KeyEvent::F1);
  d.armKey(KeyEvent::Up);
  d.pressKey(extendedKey(scan::Up));
  d.pressKey("A");
  d.pressKey(extendedKey(scan::F1));
  d.pressKey("B");
  EXPECT_TRUE(log.empty());  // actions wait for a step boundary
  // Each read is a boundary: an event first in line runs instead of a key being read.
  EXPECT_EQ(d.readKey(), "");
  EXPECT_EQ(log, (std::vector<std::string>{"Up"}));
  EXPECT_EQ(d.readKey(), "A");
  EXPECT_EQ(d.readKey(), "");
  EXPECT_EQ(log, (std::vector<std::string>{"Up", "F1"}));
  EXPECT_EQ(d.readKey(), "B");
  EXPECT_FALSE(d.keyQueued());
}

TEST(KeyEvents, AnEventDisarmedBeforeItsTurnIsDroppedAndTonesAreBoundaries) {
  TestDisplay t(spinwordEdition().screen);
  Display& d = t.display;
  std::vector<std::string> log;
  // F1's action disarms F2, as the turn menu's choices disarm all five keys.
  d.onKey(KeyEvent::F1, [&] {
    log.push_back("F1");
    d.disarmKey(KeyEvent::F2);
  });
  d.onKey(KeyEvent::F2, [&] { log.push_back("F2"); });
  d.armKey(KeyEvent::F1);
  d.armKey(KeyEvent::F2);
  d.pressKey("Q");
  d.pressKey(extendedKey(scan::F1));
  d.pressKey(extendedKey(scan::F2));
  d.pressKey("R");
  EXPECT_EQ(d.readKey(), "Q");
  d.tone(523, 6);  // the boundary after the tone runs F1
  EXPECT_EQ(log, (std::vector<std::string>{"F1"}));
  d.rest(1);  // F2 was disarmed since it was pressed: neither an action nor a key
  EXPECT_EQ(log, (std::vector<std::string>{"F1"}));
  EXPECT_EQ(d.readKey(), "R");
  EXPECT_FALSE(d.keyQueued());
}

TEST(KeyEvents, DisarmedF1ArrivesAsItsTwoCharacterCode) {
  TestDisplay t(spinwordEdition().screen);
  Display& d = t.display;
  bool ran = false;
  d.onKey(KeyEvent::F1, [&] { ran = true; });
  d.armKey(KeyEvent::F1);
  d.disarmKey(KeyEvent::F1);
  EXPECT_FALSE(d.armed(KeyEvent::F1));
  d.pressKey(extendedKey(scan::F1));
  const std::string key = d.readKey();
  ASSERT_EQ(key.size(), 2u);
  EXPECT_EQ(key[0], '\0');
  EXPECT_EQ(key[1], 59);
  EXPECT_FALSE(ran);
}

// A poll that watches the clock says how long the back end may sleep; a plain one does not
// (the window may then sleep until an event), and neither polls with a key queued.
TEST(KeyEvents, ReadKeyWithinTellsTheBackEndHowLongItMaySleep) {
  TestDisplay t(spinwordEdition().screen);
  Display& d = t.display;
  EXPECT_EQ(d.readKeyWithin(2.5), "");
  EXPECT_EQ(d.readKey(), "");
  EXPECT_EQ(t.backend.idlePolls, 2);
  EXPECT_EQ(t.backend.idleWithinSeconds, std::vector<double>{2.5});
  d.pressKey("Q");
  EXPECT_EQ(d.readKeyWithin(1), "Q");
  EXPECT_EQ(t.backend.idlePolls, 2);
}

TEST(KeyEvents, ReadKeyPollsTheBackEndOnceWhenEmpty) {
  TestDisplay t(spinwordEdition().screen);
  Display& d = t.display;
  t.backend.onIdle = [&] { d.pressKey("K"); };
  EXPECT_EQ(d.readKey(), "K");  // a key delivered while idle is returned at once
  EXPECT_EQ(t.backend.idlePolls, 1);
  d.pressKey("Q");
  EXPECT_EQ(d.readKey(), "Q");
  EXPECT_EQ(t.backend.idlePolls, 1);  // a queued key needs no poll
}

TEST(KeyEvents, WaitKeyPollsUntilAKeyComes) {
  TestDisplay t(spinwordEdition().screen);
  Display& d = t.display;
  t.backend.onIdle = [&] {
    if (t.backend.idlePolls == 5) d.pressKey(extendedKey(scan::Down));
  };
  EXPECT_EQ(d.waitKey(), extendedKey(scan::Down));
  EXPECT_EQ(t.backend.idlePolls, 5);
}

TEST(Pause, QueuedKeyEndsItAndStaysQueued) {
  TestDisplay t(spinwordEdition().screen);
  Display& d = t.display;
  d.pause(2);
  EXPECT_DOUBLE_EQ(t.backend.waitedSeconds, 2.0);
  d.pressKey("Y");
  d.pause(2);
  EXPECT_DOUBLE_EQ(t.backend.waitedSeconds, 2.0);  // ended at once
  EXPECT_EQ(d.readKey(), "Y");
}

TEST(Pause, RunsPendingEvents) {
  TestDisplay t(spinwordEdition().screen);
  Display& d = t.display;
  int runs = 0;
  d.onKey(KeyEvent::F4, [&] { ++runs; });
  d.armKey(KeyEvent::F4);
  d.pressKey(extendedKey(scan::F4));
  d.pause(1);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(d.keyQueued());
}

TEST(KeyLocks, RestoreGivesBackTheStartingByte) {
  TestDisplay t(spinwordEdition().screen);
  Display& d = t.display;
  d.setKeyLocks(lockbit::NumLock | 0x03);
  d.saveKeyLocks();
  d.forceCapsLock();
  EXPECT_EQ(d.keyLocks(), 64);
  d.setKeyLocks(128);
  d.restoreKeyLocks();
  EXPECT_EQ(d.keyLocks(), lockbit::NumLock | 0x03);
}

TEST(Random, SeededSequenceIsRepeatableAndUniform) {
  TestDisplay a(spinwordEdition().screen), b(turnwordEdition().screen);
  a.display.seedRandom(43200.0);
  b.display.seedRandom(43200.0);
  std::vector<double> first;
  for (int i = 0; i < 5; ++i) first.push_back(a.display.random());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(b.display.random(), first[static_cast<std::size_t>(i)]);

  a.display.seedRandom(43200.055);  // one tick later: another sequence
  EXPECT_NE(a.display.random(), first[0]);

  std::array<int, 10> buckets{};
  for (int i = 0; i < 100000; ++i) {
    const double r = a.display.random();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    ++buckets[static_cast<std::size_t>(r * 10)];
  }
  for (const int n : buckets) EXPECT_NEAR(n, 10000, 500);
}

}  // namespace
}  // namespace sw

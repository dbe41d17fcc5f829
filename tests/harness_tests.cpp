// SPDX-License-Identifier: MIT
// The idle handshake, the headless back end's virtual clock and sound log, first with small
// fake games on their own thread, then with the real game through the Harness.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "console/display.h"
#include "console/headless/decimal_text.h"
#include "console/headless/headless_backend.h"
#include "programs/harness/handshake.h"
#include "programs/harness/harness.h"
#include "support/temp_dir.h"

namespace sw {
namespace {

constexpr double kTick = 1.0 / kTicksPerSecond;
using Outcome = Handshake::Outcome;

// A fake game: `body` runs on its own thread against a real Display over the headless back end,
// started and ended the way the Harness does it.
class FakeGame {
 public:
  explicit FakeGame(std::function<void(Display&)> body, double start_s = 43200)
      : backend(start_s, handshake), display(spinwordEdition().screen, backend) {
    thread_ = std::thread([this, body = std::move(body)] {
      try {
        handshake.checkpoint();
        body(display);
      } catch (const GameStopped&) {
        stopped_by_driver = true;
      }
      handshake.gameEnded();
    });
  }
  ~FakeGame() {
    handshake.stop();
    thread_.join();
  }
  Outcome run(double advance_s = 0) { return handshake.resume(advance_s, 5.0); }

  Handshake handshake;
  HeadlessBackend backend;
  Display display;
  bool stopped_by_driver = false;  // read only after the game has ended

 private:
  std::thread thread_;
};

TEST(DecimalText, WholeValuesHaveNoPointOthersTheShortestForm) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{523, "523"}, {6, "6"}, {0.055, "0.055"}, {0, "0"}, {-0.0, "0"},
               {32767, "32767"}, {1e-7, "0.0000001"}, {43201.5, "43201.5"}};
  for (const auto& c : cases) EXPECT_EQ(decimalText(c.value), c.text) << c.value;
}

TEST(Handshake, GameDoesNotStartBeforeTheFirstRunAndStopsAtEachEmptyPoll) {
  int polls_done = 0;
  std::string keys;
  FakeGame game([&](Display& d) {
    for (;;) {
      const std::string k = d.readKey();
      ++polls_done;
      if (k == "q") return;
      keys += k;
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(polls_done, 0);

  ASSERT_EQ(game.run(), Outcome::Idle);
  EXPECT_EQ(polls_done, 0);  // the run returns inside the first poll, before it answers
  game.display.pressKey("a");
  game.display.pressKey("b");
  ASSERT_EQ(game.run(), Outcome::Idle);
  // The poll that found the queue empty returns "a", the next "b", the third waits.
  EXPECT_EQ(keys, "ab");
  EXPECT_EQ(polls_done, 2);
  EXPECT_DOUBLE_EQ(game.backend.now(), 43200);  // idle time does not move the clock

  game.display.pressKey("q");
  EXPECT_EQ(game.run(), Outcome::Ended);
  EXPECT_EQ(game.run(), Outcome::Ended);
}

TEST(HeadlessBackend, SoundsAreLoggedAsAskedForAndMoveTheClockByTheirLength) {
  FakeGame game([](Display& d) {
    d.tone(523, 6);
    d.tone(1836, 0.055);
    d.tone(0, 2);
    d.rest(1);
    d.click();
    d.bell();
    d.waitKey();
    d.tone(100, 1);
    d.waitKey();
  });
  ASSERT_EQ(game.run(), Outcome::Idle);
  EXPECT_EQ(game.backend.takeSounds(),
            (std::vector<std::string>{"tone 523 6", "tone 1836 0.055", "tone 0 2", "rest 1",
                                      "click", "bell"}));
  EXPECT_NEAR(game.backend.now(), 43200 + 9.055 / kTicksPerSecond, 1e-9);
  // Read sounds are forgotten; later ones come on their own.
  EXPECT_TRUE(game.backend.takeSounds().empty());
  game.display.pressKey("x");
  ASSERT_EQ(game.run(), Outcome::Idle);
  EXPECT_EQ(game.backend.takeSounds(), std::vector<std::string>{"tone 100 1"});
}

TEST(HeadlessBackend, PauseLastsItsLengthUnlessAKeyIsQueuedWhichStaysQueued) {
  std::vector<double> times;
  std::string after_pause;
  FakeGame game([&](Display& d) {
    d.pause(2);
    times.push_back(d.seconds());
    d.waitKey();  // takes "a"; "b" stays queued through the next pause
    d.pause(3);
    times.push_back(d.seconds());
    after_pause = d.readKey();
    d.pace(0.25);
    times.push_back(d.seconds());
  });
  ASSERT_EQ(game.run(), Outcome::Idle);
  game.display.pressKey("a");
  game.display.pressKey("b");
  ASSERT_EQ(game.run(), Outcome::Ended);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_DOUBLE_EQ(times[0], 43202);
  EXPECT_DOUBLE_EQ(times[1], 43202);
  EXPECT_EQ(after_pause, "b");
  EXPECT_DOUBLE_EQ(times[2], 43202.25);
}

TEST(HeadlessBackend, AdvanceMovesTheClockATickPerEmptyPollThenStopsAsARun) {
  // A timed prompt: polls until 15 seconds have passed, then beeps and waits for a key.
  FakeGame game([](Display& d) {
    const double start = d.seconds();
    while (d.seconds() - start < 15) {
      if (!d.readKey().empty()) return;
    }
    d.tone(100, 1);
    d.waitKey();
  });
  ASSERT_EQ(game.run(), Outcome::Idle);
  EXPECT_DOUBLE_EQ(game.backend.now(), 43200);

  ASSERT_EQ(game.run(10), Outcome::Idle);
  EXPECT_NEAR(game.backend.now(), 43200 + 182 * kTick, 1e-6);  // 10 s is exactly 182 ticks
  EXPECT_TRUE(game.backend.takeSounds().empty());

  ASSERT_EQ(game.run(0.01), Outcome::Idle);  // less than a tick still moves one
  EXPECT_NEAR(game.backend.now(), 43200 + 183 * kTick, 1e-6);

  // The limit runs out inside this advance: the beep's tick counts towards the target.
  ASSERT_EQ(game.run(10), Outcome::Idle);
  EXPECT_EQ(game.backend.takeSounds(), std::vector<std::string>{"tone 100 1"});
  EXPECT_NEAR(game.backend.now(), 43200 + 365 * kTick, 1e-6);
}

TEST(HeadlessBackend, TheClockWrapsAtMidnight) {
  FakeGame game(
      [](Display& d) {
        d.tone(440, 18.2);
        d.waitKey();
      },
      86399.5);
  ASSERT_EQ(game.run(), Outcome::Idle);
  EXPECT_NEAR(game.backend.now(), 0.5, 1e-9);
  ASSERT_EQ(game.run(86400), Outcome::Idle);
  EXPECT_GE(game.backend.now(), 0.5);
  EXPECT_LT(game.backend.now(), 0.5 + kTick);
}

TEST(Handshake, AGameThatNeverIdlesIsBusyAndEndsAtItsNextCheckpointWhenStopped) {
  FakeGame game([](Display& d) {
    for (;;) (void)d.random();  // asks the back end's checkpoint every time
  });
  EXPECT_EQ(game.handshake.resume(0, 0.1), Outcome::Busy);
  game.handshake.stop();
  EXPECT_TRUE(game.handshake.stopped());
  EXPECT_EQ(game.handshake.resume(0, 5), Outcome::Ended);
  EXPECT_TRUE(game.stopped_by_driver);
}

TEST(Handshake, StoppingAnIdleGameEndsItWhereItWaits) {
  bool went_on = false;
  FakeGame game([&](Display& d) {
    d.waitKey();
    went_on = true;
  });
  ASSERT_EQ(game.run(), Outcome::Idle);
  game.handshake.stop();
  EXPECT_EQ(game.handshake.resume(0, 5), Outcome::Ended);
  EXPECT_TRUE(game.stopped_by_driver);
  EXPECT_FALSE(went_on);
}

TEST(Handshake, StoppingBeforeTheFirstRunEndsTheGameUnstarted) {
  bool started = false;
  FakeGame game([&](Display&) { started = true; });
  game.handshake.stop();
  EXPECT_EQ(game.handshake.resume(0, 5), Outcome::Ended);
  EXPECT_FALSE(started);
}

TEST(NamedKeys, NamesAndCodes) {
  const struct {
    const char* name;
    std::string key;
  } cases[] = {{"F1", std::string("\0;", 2)},  {"F10", std::string("\0D", 2)},
               {"Up", std::string("\0H", 2)},  {"Down", std::string("\0P", 2)},
               {"Del", std::string("\0S", 2)}, {"Enter", "\r"},
               {"Backspace", "\b"},            {"Esc", "\x1b"},
               {"Tab", "\t"},                  {"Space", " "},
               {"#65", "A"},                   {"#0", std::string(1, '\0')},
               {"#255", "\xff"},               {"0,59", std::string("\0;", 2)}};
  for (const auto& c : cases) EXPECT_EQ(namedKey(c.name), c.key) << c.name;
  for (const char* bad : {"F11", "f1", "#256", "#", "#-1", "#6x", "0,", "0,300", "Enterx", ""}) {
    EXPECT_EQ(namedKey(bad), std::nullopt) << bad;
  }
}

// ---- The real game ----

class HarnessGame : public ::testing::Test {
 protected:
  void SetUp() override {
    test::writePuzzles(dir / "SPINWORD.DAT", {{"PLACE", "NEW YORK CITY"}, {"THING", "A HAT"}});
  }
  test::TempDir dir;
};

TEST_F(HarnessGame, BeforeTheFirstRunTheStartValuesShow) {
  Harness h(EditionId::Spinword, dir.path(), 3600);
  EXPECT_FALSE(h.started());
  EXPECT_DOUBLE_EQ(h.time(), 3600);
  EXPECT_NE(h.stateJson().find("\"playerCount\":0"), std::string::npos);
  EXPECT_EQ(h.lines().size(), 25u);
  EXPECT_TRUE(h.sounds().empty());
}

TEST_F(HarnessGame, RunsToTheFirstQuestionAndTakesKeys) {
  Harness h(EditionId::Spinword, dir.path());
  ASSERT_EQ(h.run().text(), "idle");
  EXPECT_TRUE(h.started());
  EXPECT_EQ(h.row(2).substr(0, 15), "SPINWORD V.1.5S");
  EXPECT_EQ(h.row(8).substr(0, 32), "Do you want instructions (Y/N) ?");
  EXPECT_EQ(h.screenHeader().substr(0, 26), "mode text rows 25 cols 80 ");

  std::string error;
  EXPECT_FALSE(h.key("Enter F99", &error));
  EXPECT_EQ(error, "unknown key name: F99");
  ASSERT_TRUE(h.key("#121 F1"));  // a small "y" and a disarmed F1 are ignored here
  ASSERT_EQ(h.run().text(), "idle");
  EXPECT_EQ(h.row(8).substr(0, 33), "Do you want instructions (Y/N) ? ");
  h.text("Y");
  ASSERT_EQ(h.run().text(), "idle");
  EXPECT_EQ(h.row(19).substr(0, 28), "Press any key to continue...");
}

}  // namespace
}  // namespace sw

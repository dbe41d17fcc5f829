// SPDX-License-Identifier: MIT
// The driver's spoken play and letter limit, end to end: --speak keeps every message for the
// `speech` command, --letter-seconds reaches the game, and bad values are refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/driver_run.h"
#include "support/temp_dir.h"

namespace sw {
namespace {

using Lines = std::vector<std::string>;

using test::DriverRun;

// Fixes the edition to spinword, so a test passes just its commands and the options it is about.
DriverRun runDriver(const test::TempDir& work, const Lines& commands, const std::string& options) {
  return test::runDriver(work, "spinword", commands, options);
}

class DriverSpeech : public ::testing::Test {
 protected:
  void SetUp() override { test::writePuzzles(work / "SPINWORD.DAT", {{"THING", "A RED APPLE"}}); }
  test::TempDir work;
};

// Answer i belongs to command i, and the ninth answer comes from the end of the input. The call at
// index 5 hears the title again together with the next question, and the one at index 6 is empty
// because the call before it took everything.
TEST_F(DriverSpeech, SpeechAnswersWhatWasSaidSinceTheLastCall) {
  const DriverRun r = runDriver(work, {"speech", "run", "speech", "text N", "run", "speech", "speech", "speech now"}, "--speak");
  ASSERT_EQ(r.answers.size(), 9u);
  EXPECT_EQ(r.answers[0], Lines{});  // nothing before the game starts
  EXPECT_EQ(r.answers[2], (Lines{"SPINWORD V.1.5S", "for IBM PC/XT/AT and Compatibles", "Do you want instructions (Y/N) ?"}));
  EXPECT_EQ(r.answers[5], (Lines{"SPINWORD V.1.5S", "for IBM PC/XT/AT and Compatibles", "Do you want to edit the puzzles ?"}));
  EXPECT_EQ(r.answers[6], Lines{});
  EXPECT_EQ(r.ends[7], "err usage: speech");
}

// The command stays valid without the option: it answers ok with no lines, though a question has
// been shown by then.
TEST_F(DriverSpeech, WithoutSpeakNothingIsKept) {
  const DriverRun r = runDriver(work, {"run", "speech"}, "");
  ASSERT_EQ(r.answers.size(), 3u);
  EXPECT_EQ(r.answers[1], Lines{});
  EXPECT_EQ(r.ends[1], "ok");
}

TEST_F(DriverSpeech, TheLetterLimitReachesTheGame) {
  const struct {
    const char* option;
    const char* line;
  } cases[] = {
      {"", "     Players turns are limited to 15 seconds."},
      {"--letter-seconds 60", "     Players turns are limited to 60 seconds."},
      {"--letter-seconds off", "     Players turns are not limited in time."},
  };
  for (const auto& c : cases) {
    const DriverRun r = runDriver(work, {"run", "text Y", "run", "key Space", "run", "key Space", "run", "screen"}, c.option);
    ASSERT_EQ(r.answers.size(), 9u) << c.option;
    const Lines& screen = r.answers[7];
    ASSERT_GT(screen.size(), 17u);
    EXPECT_EQ(screen[16].substr(0, std::string(c.line).size()), c.line) << c.option;
  }
}

// 4 and 121 lie just outside the range, 15.5 is not a whole number, and "never" is not the
// accepted word "off". The refusal comes before any command is answered.
TEST_F(DriverSpeech, BadLetterSecondsAreRefused) {
  for (const char* value : {"4", "121", "never", "15.5"}) {
    const DriverRun r = runDriver(work, {"run"}, std::string("--letter-seconds ") + value);
    EXPECT_EQ(r.exitStatus, 2) << value;
    EXPECT_TRUE(r.answers.empty()) << value;
    EXPECT_NE(r.err.find("--letter-seconds must be 5 to 120 or off, not \"" + std::string(value) + "\""),
              std::string::npos)
        << r.err;
  }
}

}  // namespace
}  // namespace sw

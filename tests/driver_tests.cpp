// SPDX-License-Identifier: MIT
// The driver program end to end: commands in on standard input, answers out, run as a
// subprocess over a small puzzle file.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace sw {
namespace {

// One answer: the lines before its last, and the last ("ok" or "err ...").
struct Answer {
  std::vector<std::string> lines;
  std::string end;
};

// One finished driver process: both raw output streams, and standard output split into answers in
// the order of the commands. The status stays -1 unless the process exited normally.
struct DriverRun {
  int exitStatus = -1;
  std::string out;
  std::string err;
  std::vector<Answer> answers;
};

// Wraps a path for the shell, so blanks in it do not split the argument. The text must hold no
// single quote itself, as that would end the quoting.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Feeds the commands through a file, lets the shell redirect both outputs into files in the work
// directory, and reads them back once the process has ended. The arguments go to the shell as they
// are, so callers quote their own paths. A second run in the same directory overwrites the files
// of the first.
DriverRun runDriver(const test::TempDir& work, const std::vector<std::string>& commands,
                    const std::string& arguments) {
  const auto in = work / "commands.txt";
  {
    // The inner block closes the stream, which flushes the commands to disk before the driver
    // opens the file.
    std::ofstream f(in, std::ios::binary);
    for (const auto& c : commands) f << c << "\n";
  }
  const auto out = work / "out.txt";
  const auto err = work / "err.txt";
  const std::string command = quoted(SW_BINARY_DIR "/bin/driver") + " " + arguments + " < " +
                              quoted(in.string()) + " > " + quoted(out.string()) + " 2> " +
                              quoted(err.string());
  DriverRun run;
  const int status = std::system(command.c_str());
  // What std::system returns is an encoded wait status, not the exit code, so it must be unpacked
  // before a test can compare it with 0 or 2.
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = test::readFile(out);
  run.err = test::readFile(err);
  Answer current;
  std::size_t start = 0;
  while (start < run.out.size()) {
    std::size_t end = run.out.find('\n', start);
    // A last line without a newline still counts; start then moves past the size and the loop
    // ends.
    if (end == std::string::npos) end = run.out.size();
    const std::string line = run.out.substr(start, end - start);
    start = end + 1;
    if (line == "ok" || line.rfind("err ", 0) == 0) {
      current.end = line;
      run.answers.push_back(current);
      // Without this reset the next answer would begin with the lines of the one just stored.
      current = {};
    } else {
      current.lines.push_back(line);
    }
  }
  // Lines left over mean the driver stopped in the middle of an answer. The check is not fatal, so
  // the caller still gets the run.
  EXPECT_TRUE(current.lines.empty()) << "output after the last answer";
  return run;
}

// The number of characters of UTF-8 text.
std::size_t characters(const std::string& utf8) {
  std::size_t n = 0;
  for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

class Driver : public ::testing::Test {
 protected:
  // The game gets a subdirectory of its own, apart from the command and output files that
  // runDriver puts in the work directory. It must exist before the puzzle file can be written.
  void SetUp() override {
    std::filesystem::create_directories(game);
    test::writePuzzles(game / "SPINWORD.DAT", {{"PLACE", "NEW YORK CITY"}, {"THING", "A HAT"}});
  }
  DriverRun run(const std::vector<std::string>& commands, const std::string& extra = "") {
    return runDriver(work, commands, "--edition spinword --dir " + quoted(game.string()) + " " + extra);
  }
  // Must stay declared before the game path, which is initialised from it.
  test::TempDir work;
  std::filesystem::path game = work / "game";
};

// Sends every bad command in one session, followed by a good one that has to be answered normally.
TEST_F(Driver, BadCommandsAnswerErrAndTheSessionGoesOn) {
  const std::vector<std::string> bad = {
      "bogus",       "",          "advance",     "advance -1", "advance x",   "advance 1 2",
      "advance nan", "locks 256", "locks x",     "pixel 640 0", "pixel 0",    "pixel 0 400",
      "screen 0",    "screen x",  "key",         "key F1 Nope", "text \u20ac", "run now",
      "time x",      "png",       "sounds 1",    "Run",
      // Past a day, a wait would only keep the game polling until the session is lost.
      "advance inf", "advance -inf", "advance 1e300", "advance 86400.5", "advance 1e999"};
  std::vector<std::string> commands = bad;
  commands.push_back("time");
  const DriverRun r = run(commands);
  EXPECT_EQ(r.exitStatus, 0);
  ASSERT_EQ(r.answers.size(), bad.size() + 2);  // and the quit at the end of input
  for (std::size_t i = 0; i < bad.size(); ++i) {
    EXPECT_EQ(r.answers[i].end.rfind("err ", 0), 0u) << '"' << bad[i] << '"';
    EXPECT_TRUE(r.answers[i].lines.empty()) << bad[i];
  }
  // The clock still stands at its start value, so none of the refused advances moved it.
  EXPECT_EQ(r.answers[bad.size()].lines, std::vector<std::string>{"43200"});
  EXPECT_EQ(r.answers[0].end, "err unknown command: bogus");
}

// These commands must work before the game has run at all. The second state shows that a lock
// setting is taken over at once, without a run in between.
TEST_F(Driver, BeforeTheFirstRunStartValuesAnswerAndQuitEndsAtOnce) {
  const DriverRun r = run({"time", "state", "sounds", "palettes", "locks 32", "state", "quit",
                           "time"},
                          "--time 3600.5");
  EXPECT_EQ(r.exitStatus, 0);
  ASSERT_EQ(r.answers.size(), 7u);  // nothing after quit is read
  for (const Answer& a : r.answers) EXPECT_EQ(a.end, "ok");
  EXPECT_EQ(r.answers[0].lines, std::vector<std::string>{"3600.5"});
  ASSERT_EQ(r.answers[1].lines.size(), 1u);
  const std::string& state = r.answers[1].lines[0];
  for (const char* field :
       {"\"playerCount\":0", "\"currentPlayer\":1", "\"round\":1", "\"soundOn\":true",
        "\"roundMoney\":0", "\"usedPuzzles\":[]", "\"phrase\":\"\"", "\"wheelPosition\":0"}) {
    EXPECT_NE(state.find(field), std::string::npos) << field;
  }
  EXPECT_EQ(r.answers[2].lines, std::vector<std::string>{});
  EXPECT_EQ(r.answers[3].lines, std::vector<std::string>{""});  // an empty line for no sets
  EXPECT_NE(r.answers[5].lines[0].find("\"keyLocks\":32"), std::string::npos);
}

TEST_F(Driver, BadCommandLinesAreRefusedOnStandardError) {
  // Among these are a missing --dir, an unknown edition, a directory that does not exist, options
  // without their value, an unknown option, a time of 86400 where the day's seconds end below
  // that, and four computer levels.
  const std::vector<std::string> command_lines = {
      "--edition spinword", "--edition nope --dir /tmp",
      "--edition spinword --dir " + quoted((work / "missing").string()),
      "--edition spinword --dir /tmp --time 86400", "--edition spinword --dir",
      "--edition spinword --dir /tmp --colour red",
      "--edition spinword --dir /tmp --computer-players 4",
      "--edition spinword --dir /tmp --computer-players",
      "--edition spinword --dir /tmp --computer-level hard",
      "--edition spinword --dir /tmp --computer-level easy,fair,sharp,easy"};
  for (const std::string& arguments : command_lines) {
    const DriverRun r = runDriver(work, {"time"}, arguments);
    EXPECT_EQ(r.exitStatus, 2) << arguments;
    // Refused before the time command is read, so standard output stays empty and the reason goes
    // to standard error.
    EXPECT_TRUE(r.out.empty()) << arguments;
    EXPECT_NE(r.err.find("driver: "), std::string::npos) << arguments;
  }
}

// Answer i belongs to command i, with a fifteenth for the end of the input. The keys sent first
// must leave the question waiting; the Y sent later moves on to the instructions.
TEST_F(Driver, RunStopsAtTheFirstQuestionAndKeysReachTheGame) {
  const DriverRun r = run({"run", "screen", "attrs", "key F1 #121", "run", "time", "advance 1",
                           "time", "run", "time", "sounds", "text Y", "run", "screen"});
  ASSERT_EQ(r.answers.size(), 15u);
  for (const Answer& a : r.answers) ASSERT_EQ(a.end, "ok");
  EXPECT_EQ(r.answers[0].lines, std::vector<std::string>{"idle"});

  const auto& screen = r.answers[1].lines;
  ASSERT_EQ(screen.size(), 26u);
  // The question fills 32 columns of row 8, which leaves the cursor at column 33.
  EXPECT_EQ(screen[0], "mode text rows 25 cols 80 cursor 8 33 visible 1 page 0 0 set 0");
  // Counted in characters because the rows are UTF-8, where one screen cell can take several
  // bytes.
  for (std::size_t i = 1; i < screen.size(); ++i) EXPECT_EQ(characters(screen[i]), 80u) << i;
  EXPECT_EQ(screen[2].substr(0, 15), "SPINWORD V.1.5S");
  EXPECT_EQ(screen[8], "Do you want instructions (Y/N) ?" + std::string(48, ' '));

  const auto& attrs = r.answers[2].lines;
  ASSERT_EQ(attrs.size(), 25u);
  // An attrs answer has no header line, so index 7 is row 8. The 32 cells of the question show
  // attribute 7, and the blank after it shows a dot.
  EXPECT_EQ(attrs[7].substr(0, 33), std::string(32, '7') + ".");
  EXPECT_EQ(attrs[0], std::string(80, '.'));

  // A disarmed F1 and a small "y" are ignored by the question; the clock only moves on
  // when told to, a tick per poll.
  EXPECT_EQ(r.answers[4].lines, std::vector<std::string>{"idle"});
  EXPECT_EQ(r.answers[5].lines, std::vector<std::string>{"43200"});
  EXPECT_EQ(r.answers[6].lines, std::vector<std::string>{"idle"});
  ASSERT_EQ(r.answers[7].lines.size(), 1u);
  // Time moves in whole ticks of 1/18.2 second. One second is 18.2 ticks, so the wait ends at tick
  // 19, about 1.044 seconds on.
  EXPECT_NEAR(std::stod(r.answers[7].lines[0]), 43200 + 19 / 18.2, 1e-6);
  // A run without an advance leaves the clock where it was.
  EXPECT_EQ(r.answers[9].lines, r.answers[7].lines);
  EXPECT_TRUE(r.answers[10].lines.empty());

  const auto& page1 = r.answers[13].lines;
  ASSERT_EQ(page1.size(), 26u);
  EXPECT_EQ(page1[1].substr(0, 30), "               SPINWORD V.1.5S");
  EXPECT_EQ(page1[19].substr(0, 28), "Press any key to continue...");
}

TEST_F(Driver, TheClockWrapsAtMidnight) {
  const DriverRun r = run({"run", "advance 1", "time"}, "--time 86399.5");
  ASSERT_EQ(r.answers.size(), 4u);
  ASSERT_EQ(r.answers[2].lines.size(), 1u);
  // 86399.5 plus 19 ticks is about 86400.544, which wraps to about 0.544.
  EXPECT_NEAR(std::stod(r.answers[2].lines[0]), 86399.5 + 19 / 18.2 - 86400, 1e-6);
}

// Plays through the set-up of one player, then reads each record twice to see it emptied. The
// first N is queued before the first run and still answers the question that run asks. Answer i
// belongs to command i, so inserting a command shifts the indices below.
TEST_F(Driver, SetUpSoundsAndPalettesAreListedOnceThenAnArmedKeySpins) {
  const std::string picture = (work / "board.png").string();
  const DriverRun r = run({"text N", "run", "text N", "run", "text 1", "run", "text \u00c9VE",
                           "key Enter", "run", "sounds", "sounds", "palettes", "palettes", "state",
                           "screen", "pixel 0 0", "png " + picture,
                           "png " + (work / "no" / "such" / "dir.png").string(), "key F1",
                           "run", "sounds"});
  ASSERT_EQ(r.answers.size(), 22u);
  EXPECT_EQ(r.answers[8].lines, std::vector<std::string>{"idle"});

  // The start flash: 30 clicks and a beep; read once, then forgotten.
  const auto& sounds = r.answers[9].lines;
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "click"), 30);
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "bell"), sounds.end());
  EXPECT_TRUE(r.answers[10].lines.empty());
  ASSERT_EQ(r.answers[11].lines.size(), 1u);
  // Two full turns through the five palette sets, ending on set 1. A substring search allows for
  // other sets before or after them.
  EXPECT_NE(r.answers[11].lines[0].find("2 3 4 5 1 2 3 4 5 1"), std::string::npos);
  EXPECT_EQ(r.answers[12].lines, std::vector<std::string>{""});

  ASSERT_EQ(r.answers[13].lines.size(), 1u);
  const std::string& state = r.answers[13].lines[0];
  EXPECT_NE(state.find("\"playerCount\":1"), std::string::npos) << state;
  EXPECT_NE(state.find("\"name\":\"\u00c9VE\""), std::string::npos) << state;

  ASSERT_FALSE(r.answers[14].lines.empty());
  EXPECT_EQ(r.answers[14].lines[0].substr(0, 30), "mode graphics rows 30 cols 80 ");
  // The header and the 30 rows of the graphics screen.
  EXPECT_EQ(r.answers[14].lines.size(), 31u);

  ASSERT_EQ(r.answers[15].lines.size(), 1u);
  int attr = -1, red = -1, green = -1, blue = -1;
  // Insisting on four conversions keeps a shorter answer from passing on the initial values.
  ASSERT_EQ(std::sscanf(r.answers[15].lines[0].c_str(), "%d %d %d %d", &attr, &red, &green, &blue), 4);
  EXPECT_GE(attr, 0);
  EXPECT_LE(attr, 15);

  EXPECT_EQ(r.answers[16].end, "ok");
  // The eight bytes that open every PNG file.
  EXPECT_EQ(test::readFile(picture).substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(r.answers[17].end.rfind("err ", 0), 0u);

  // F1 queued while the turn menu waits is an event: the wheel spins, a click a step.
  EXPECT_EQ(r.answers[19].lines, std::vector<std::string>{"idle"});
  // The earlier sounds commands emptied the list, so these clicks come from after the set-up.
  EXPECT_GE(std::count(r.answers[20].lines.begin(), r.answers[20].lines.end(), "click"), 18);
}

// A link is refused even when its target does not exist, where a plain open for writing would
// create the target. An ordinary file at the path is replaced.
TEST_F(Driver, APictureIsNeverWrittenThroughALink) {
  const std::filesystem::path target = work / "elsewhere.png";
  const std::filesystem::path dangling = work / "dangling.png";
  const std::filesystem::path existing = work / "existing.png";
  std::filesystem::create_symlink(target, dangling);
  test::writeBytes(existing, "old bytes");
  const DriverRun r = run({"run", "png " + dangling.string(), "png " + existing.string()});
  ASSERT_EQ(r.answers.size(), 4u);
  EXPECT_EQ(r.answers[1].end.rfind("err ", 0), 0u) << r.answers[1].end;
  EXPECT_NE(r.answers[1].end.find("link"), std::string::npos) << r.answers[1].end;
  // Tests the target's own path, as exists() on the dangling link would be false either way.
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_EQ(r.answers[2].end, "ok");
  EXPECT_EQ(test::readFile(existing).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST_F(Driver, AfterTheGameHasEndedItsLastScreenStillAnswers) {
  // Taken away before the driver starts, yet the questions and the name entry still work: the game
  // ends in the run after the name is entered.
  std::filesystem::remove(game / "SPINWORD.DAT");
  const DriverRun r = run({"text N", "run", "text N", "run", "text 1", "run", "text ANN",
                           "key Enter", "run", "run", "advance 5", "screen", "state", "time"});
  ASSERT_EQ(r.answers.size(), 15u);
  for (const Answer& a : r.answers) EXPECT_EQ(a.end, "ok");
  ASSERT_EQ(r.answers[8].lines.size(), 1u);
  const std::string exited = r.answers[8].lines[0];
  EXPECT_EQ(exited.rfind("exited ", 0), 0u) << exited;
  // The game's own exit status is not 0, while the driver, checked at the end, still exits with 0.
  EXPECT_NE(exited, "exited 0");
  // Later run and advance commands repeat the same exit line instead of failing.
  EXPECT_EQ(r.answers[9].lines, std::vector<std::string>{exited});
  EXPECT_EQ(r.answers[10].lines, std::vector<std::string>{exited});
  bool message_shown = false;
  // Looks through all the lines, so the test does not depend on the row where the message stands.
  for (const std::string& l : r.answers[11].lines) {
    message_shown |= l.find("SPINWORD.DAT file not found to run this program.") != std::string::npos;
  }
  EXPECT_TRUE(message_shown);
  EXPECT_NE(r.answers[12].lines[0].find("\"name\":\"ANN\""), std::string::npos);
  EXPECT_EQ(r.exitStatus, 0);
}

}  // namespace
}  // namespace sw

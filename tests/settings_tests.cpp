// SPDX-License-Identifier: MIT
// The player's settings: the file's lines, the command line over the file, one line for each
// bad value with the default used, and where the file is looked for.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "programs/settings/options/settings_options.h"
#include "programs/settings/settings.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace sw {
namespace {

using Lines = std::vector<std::string>;

// The reader trims blanks round keys and values, takes keys and values without regard to letter
// case, and drops the carriage return of a Windows line ending. `Letter-Seconds=60\r\n` therefore
// gives 60 and not a bad value.
TEST(SettingsFile, GoodLinesSetTheirValuesAndTheRestAreSkipped) {
  Settings s;
  const Lines problems = readSettingsText(
      "# spoken play for the blind player\n"
      "\n"
      "  speak = on  \n"
      "Letter-Seconds=60\r\n"
      "volume =0\n",
      s);
  // The streamed `problems.front()` is evaluated only when the check fails, so it never touches an
  // empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_TRUE(s.speak);
  EXPECT_EQ(s.letterLimit, LetterLimit{60});
  EXPECT_EQ(s.volumePercent, 0);

  Settings off;
  // A limit other than the default shows that `off` really clears the value: an empty
  // `LetterLimit` stands for no limit, not for a missing setting.
  off.letterLimit = 30;
  // The last line has no newline and must still be read.
  EXPECT_TRUE(readSettingsText("letter-seconds = OFF\nspeak = off\nvolume = 100", off).empty());
  EXPECT_EQ(off.letterLimit, LetterLimit{});
  EXPECT_FALSE(off.speak);
  EXPECT_EQ(off.volumePercent, 100);
}

TEST(SettingsFile, EachBadLineIsOneMessageAndABadValueGivesTheDefault) {
  Settings s;
  // All three start away from the defaults, so a bad value must put the default in place and not
  // just leave the old value: volume goes from 40 to 100, the limit from 60 to 15.
  s.speak = true;
  s.letterLimit = 60;
  s.volumePercent = 40;
  // 4, 101 and 121 lie one step outside their ranges, and 5.5 is in range but not a whole number.
  // An unknown key or a line without `=` changes no setting.
  const Lines problems = readSettingsText(
      "speak = yes\n"
      "letter-seconds = 4\n"
      "volume = 101\n"
      "colour = red\n"
      "just words\n"
      "letter-seconds = 121\n"
      "volume = 5.5\n",
      s);
  EXPECT_EQ(problems, (Lines{
                          "settings line 1: speak must be on or off, not \"yes\"; using off",
                          "settings line 2: letter-seconds must be 5 to 120 or off, not \"4\"; using 15",
                          "settings line 3: volume must be 0 to 100, not \"101\"; using 100",
                          "settings line 4: unknown setting \"colour\" (the settings are speak, letter-seconds, "
                          "volume, computer-players, computer-level, remember-puzzles, reduce-flashing); ignored",
                          "settings line 5: \"just words\" is not \"key = value\"; ignored",
                          "settings line 6: letter-seconds must be 5 to 120 or off, not \"121\"; using 15",
                          "settings line 7: volume must be 0 to 100, not \"5.5\"; using 100",
                      }));
  EXPECT_FALSE(s.speak);
  EXPECT_EQ(s.letterLimit, LetterLimit{15});
  EXPECT_EQ(s.volumePercent, 100);
  // Both ends of a range are allowed. The second text is read into the same object, so 120 must
  // replace the 5 set just before.
  Settings edges;
  EXPECT_TRUE(readSettingsText("letter-seconds = 5\nvolume = 100\n", edges).empty());
  EXPECT_EQ(edges.letterLimit, LetterLimit{5});
  EXPECT_TRUE(readSettingsText("letter-seconds = 120\n", edges).empty());
  EXPECT_EQ(edges.letterLimit, LetterLimit{120});
}

// Runs a table of short texts, each read into fresh settings, and compares the seat count, the
// level list, both switches and the single expected message, if there is one.
TEST(SettingsFile, ComputerPlayersTheirLevelsAndTheTwoSwitches) {
  using enum ComputerLevel;
  struct Case {
    std::string text;
    int computers;
    // The list as stored. It stays empty after a bad value although the message says `using fair`,
    // because an empty list makes `levelOf` answer `Fair`.
    std::vector<ComputerLevel> levels;
    bool remember;
    bool calmer;
    std::string problem;  // empty when the line is good
  };
  // The count and the levels are read independently: three levels with no computers is a good
  // file. One bad part rejects the whole list, so `easy,,fair` does not keep its two good names,
  // and four names are refused because there can be at most three computers.
  const std::vector<Case> cases = {
      {"", 0, {}, false, false, ""},
      {"computer-players = 3\ncomputer-level = Sharp", 3, {Sharp}, false, false, ""},
      {"computer-players = 2\ncomputer-level = easy, sharp", 2, {Easy, Sharp}, false, false, ""},
      {"computer-level = easy,fair,sharp", 0, {Easy, Fair, Sharp}, false, false, ""},
      {"remember-puzzles = on\nreduce-flashing = ON", 0, {}, true, true, ""},
      {"computer-players = 4", 0, {}, false, false,
       "settings line 1: computer-players must be 0 to 3, not \"4\"; using 0"},
      {"computer-players = -1", 0, {}, false, false,
       "settings line 1: computer-players must be 0 to 3, not \"-1\"; using 0"},
      {"computer-level = hard", 0, {}, false, false,
       "settings line 1: computer-level must be easy, fair or sharp (one for each computer, separated by "
       "commas), not \"hard\"; using fair"},
      {"computer-level = easy,,fair", 0, {}, false, false,
       "settings line 1: computer-level must be easy, fair or sharp (one for each computer, separated by "
       "commas), not \"easy,,fair\"; using fair"},
      {"computer-level = easy,easy,easy,easy", 0, {}, false, false,
       "settings line 1: computer-level must be easy, fair or sharp (one for each computer, separated by "
       "commas), not \"easy,easy,easy,easy\"; using fair"},
      {"remember-puzzles = yes", 0, {}, false, false,
       "settings line 1: remember-puzzles must be on or off, not \"yes\"; using off"},
  };
  for (const Case& c : cases) {
    Settings s;
    const Lines problems = readSettingsText(c.text, s);
    EXPECT_EQ(problems, c.problem.empty() ? Lines{} : Lines{c.problem}) << c.text;
    EXPECT_EQ(s.computers.count, c.computers) << c.text;
    EXPECT_EQ(s.computers.levels, c.levels) << c.text;
    EXPECT_EQ(s.rememberPuzzles, c.remember) << c.text;
    EXPECT_EQ(s.reduceFlashing, c.calmer) << c.text;
  }
}

// Computers fill the seats from `players - count` upwards. With 2 computers among 3 players that
// is 3 - 2 = 1, so seats 1 and 2 are computers and seat 0 is a person.
TEST(ComputerSeats, TheLastSeatsAreComputersWithTheirLevelsInOrder) {
  using enum ComputerLevel;
  const ComputerSeats none;
  EXPECT_FALSE(none.isComputer(0, 1));
  // With no levels given, the answer is `Fair`; the empty list must not be indexed.
  EXPECT_EQ(none.levelOf(0), Fair);
  const ComputerSeats two{2, {Easy, Sharp}};
  EXPECT_FALSE(two.isComputer(0, 3));
  EXPECT_TRUE(two.isComputer(1, 3));
  EXPECT_TRUE(two.isComputer(2, 3));
  EXPECT_TRUE(two.isComputer(0, 2));  // as many computers as players: a game to watch
  // The index counts computers, not seats: 0 is the first computer, even when it sits in seat 1.
  EXPECT_EQ(two.levelOf(0), Easy);
  EXPECT_EQ(two.levelOf(1), Sharp);
  // A single level serves for every computer, so the third one is `Sharp` too.
  const ComputerSeats all{3, {Sharp}};
  EXPECT_EQ(all.levelOf(2), Sharp);
}

// The settings options as a game program reads them.
ReadCommandLine gameLine(const Lines& args) { return readCommandLine(args, settingsOptions()); }

TEST(SettingsOptions, TakeBothFormsInOrderAndLeaveTheOtherOptionsAlone) {
  // A game's own option sits in the same list as the settings. `speak` takes its value only after
  // `=`, so a bare `--speak` means on and does not swallow the next argument, while a `Required`
  // option accepts `--volume=30` as well as `--volume 20`.
  const OptionSpec with_other[] = {{"speak", OptionValue::Inline}, {"letter-seconds", OptionValue::Required},
                                   {"volume", OptionValue::Required}, {"fullscreen", OptionValue::None}};
  const ReadCommandLine line =
      readCommandLine({"--speak", "--letter-seconds", "off", "--fullscreen", "--volume=30", "--volume", "20"}, with_other);
  // Parsing has its own error text. It has to be empty before the values are applied, or the
  // checks below would say nothing about them.
  ASSERT_EQ(line.problem, "");
  Settings s;
  Lines problems;
  // `--fullscreen` is passed over without a message, since it is not a setting.
  applySettingsOptions(line, s, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_TRUE(s.speak);
  EXPECT_EQ(s.letterLimit, LetterLimit{});
  EXPECT_EQ(s.volumePercent, 20);  // the last one given

  Settings more;
  applySettingsOptions(gameLine({"--computer-players", "2", "--computer-level=easy,sharp", "--remember-puzzles",
                                 "--reduce-flashing=on"}),
                       more, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(more.computers.count, 2);
  EXPECT_EQ(more.computers.levels, (std::vector<ComputerLevel>{ComputerLevel::Easy, ComputerLevel::Sharp}));
  EXPECT_TRUE(more.rememberPuzzles);
  EXPECT_TRUE(more.reduceFlashing);

  // `more` and `problems` are carried on from above. The list was still empty, so the next check
  // sees just this call's messages, and `reduceFlashing` was on, so `off` has to change it.
  applySettingsOptions(gameLine({"--speak=maybe", "--volume", "loud", "--letter-seconds=", "--reduce-flashing=off"}),
                       more, problems);
  // Bad options get the same wording as bad lines, with the option's name in place of the line
  // number. An empty value after `=` is an error, not another way to say off.
  EXPECT_EQ(problems, (Lines{"--speak must be on or off, not \"maybe\"; using off",
                             "--volume must be 0 to 100, not \"loud\"; using 100",
                             "--letter-seconds must be 5 to 120 or off, not \"\"; using 15"}));
  EXPECT_FALSE(more.reduceFlashing);
}

TEST(SettingsFile, ACommentMayFollowAValue) {
  Settings s;
  // The `#` ends the value with or without a blank before it: `on#for` reads as `on`. The blanks
  // left before the comment are trimmed, so `40 # quiet` is 40.
  EXPECT_EQ(readSettingsText("volume = 40 # quiet\nspeak = on#for Ann\nletter-seconds = off  # none\n"
                             "computer-level = easy, sharp # the two computers\n",
                             s),
            Lines{});
  EXPECT_EQ(s.volumePercent, 40);
  EXPECT_TRUE(s.speak);
  EXPECT_EQ(s.letterLimit, LetterLimit{});
  EXPECT_EQ(s.computers.levels, (std::vector<ComputerLevel>{ComputerLevel::Easy, ComputerLevel::Sharp}));
  // A comment is no value: the setting's own message, and its default.
  EXPECT_EQ(readSettingsText("volume = # quiet\n", s),
            Lines{"settings line 1: volume must be 0 to 100, not \"\"; using 100"});
}

TEST(SettingsFile, TheWrittenFileReadsBackAsTheSameSettings) {
  Settings chosen;
  chosen.speak = true;
  chosen.letterLimit = std::nullopt;
  chosen.volumePercent = 35;
  chosen.computers = {2, {ComputerLevel::Easy, ComputerLevel::Sharp}};
  chosen.rememberPuzzles = true;
  // The defaults and a set of changed values both make the trip, so neither a value left at its
  // default nor one set to off may be lost in writing.
  for (const Settings& written : {Settings{}, chosen}) {
    const std::string text = settingsText(written, "spinword");
    Settings read;
    // 99 is neither written value, so the text must carry a `letter-seconds` line even for the
    // default 15 and for off.
    read.letterLimit = 99;
    EXPECT_EQ(readSettingsText(text, read), Lines{}) << text;
    EXPECT_EQ(read.speak, written.speak);
    EXPECT_EQ(read.letterLimit, written.letterLimit);
    EXPECT_EQ(read.volumePercent, written.volumePercent);
    EXPECT_EQ(read.computers.count, written.computers.count);
    EXPECT_EQ(read.rememberPuzzles, written.rememberPuzzles);
    EXPECT_EQ(read.reduceFlashing, written.reduceFlashing);
    // Every setting has its comment line just before it.
    std::size_t settings = 0;
    std::string previous;
    // Walks the text line by line. This needs a newline after the last line as well: without one
    // `find` gives `npos`, and `end + 1` wraps round to 0, the start of the text.
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      const std::string line = text.substr(at, end - at);
      if (!line.empty() && line[0] != '#') {
        ++settings;
        EXPECT_EQ(previous.rfind("# ", 0), 0u) << line;
      }
      // Blank lines are remembered too, so an empty line between a comment and its setting fails
      // the check above.
      previous = line;
      at = end + 1;
    }
    // Ties the file to the command line: a setting added to the options must also be written by
    // `settingsText`, and the other way round.
    EXPECT_EQ(settings, settingsOptions().size());
  }
  // The loop above compares only the number of computers; their levels are checked here in written
  // form, joined by a comma without a blank.
  EXPECT_EQ(settingsText(chosen, "spinword").find("computer-level = easy,sharp\n") != std::string::npos, true);
  // The example installed beside the documentation is the file of the game's own values.
  EXPECT_EQ(test::readFile(SW_SOURCE_DIR "/data/settings.example"), settingsText(Settings{}, "spinword"));
}

TEST(SettingsFile, ANewFileIsNeverWrittenOverNorThroughALink) {
  test::TempDir dir;
  const auto file = dir / "a" / "b" / "settings";
  // An empty string means success. The missing folders `a` and `b` are made on the way.
  EXPECT_EQ(writeNewSettingsFile(file, "volume = 5\n"), "");
  EXPECT_EQ(test::readFile(file), "volume = 5\n");
  // The new folder is open to its owner alone. The mask drops the set-id and sticky bits, which
  // could otherwise make the comparison fail.
  EXPECT_EQ(std::filesystem::status(dir / "a").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  // An existing file stays as it is.
  EXPECT_NE(writeNewSettingsFile(file, "volume = 6\n").find("exists; it is left as it is"), std::string::npos);
  EXPECT_EQ(test::readFile(file), "volume = 5\n");
  // A link, also one to nothing, is neither followed nor replaced.
  std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
  EXPECT_NE(writeNewSettingsFile(dir / "dangling", "x"), "");
  // Had the link been followed, the write would have created its target.
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling"));
}

// The arguments are the program's name, the config folder and the home folder, where null stands
// for an unset variable. An absolute config folder wins; otherwise `.config` under the home folder
// is used.
TEST(SettingsPath, FollowsTheConfigFolderRules) {
  EXPECT_EQ(settingsPath("spinword", "/cfg", "/home/ann"), std::filesystem::path("/cfg/spinword/settings"));
  EXPECT_EQ(settingsPath("turnword", nullptr, "/home/ann"),
            std::filesystem::path("/home/ann/.config/turnword/settings"));
  // An empty or relative folder is not one to use.
  EXPECT_EQ(settingsPath("spinword", "", "/home/ann"), std::filesystem::path("/home/ann/.config/spinword/settings"));
  EXPECT_EQ(settingsPath("spinword", "cfg", "/home/ann"),
            std::filesystem::path("/home/ann/.config/spinword/settings"));
  // With no usable folder there is no path at all, rather than one relative to the current
  // directory.
  EXPECT_EQ(settingsPath("spinword", nullptr, nullptr), std::nullopt);
  EXPECT_EQ(settingsPath("spinword", nullptr, "relative"), std::nullopt);
}

// Points `XDG_CONFIG_HOME` at a temporary folder, so that `loadSettings` finds the test's file and
// not the user's own. The variable belongs to the whole process, so it is put back after each
// test. Each test gets a new fixture object and with it an empty `spinword` folder.
class LoadSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "spinword");
    // The value is copied before `setenv`, which may invalidate the pointer from `getenv`. The
    // optional keeps an unset variable apart from an empty one, so that `TearDown` can restore
    // either.
    saved_ = std::getenv("XDG_CONFIG_HOME") ? std::optional<std::string>(std::getenv("XDG_CONFIG_HOME")) : std::nullopt;
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  }
  void TearDown() override {
    if (saved_) {
      setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // `loadSettings` reads it. It needs the folder made in `SetUp`, as a stream does not create one.
  void writeFile(const std::string& text) { std::ofstream(dir / "spinword" / "settings") << text; }
  test::TempDir dir;
  std::optional<std::string> saved_;
};

TEST_F(LoadSettings, TheCommandLineWinsOverTheFile) {
  writeFile("speak = on\nvolume = 40\nletter-seconds = 60\n");
  testing::internal::CaptureStderr();
  // The file is applied first and the options after it, so only the settings named on the command
  // line change: volume goes from 40 to 70, while the limit keeps the file's 60.
  const Settings s = loadSettings("spinword", gameLine({"--volume", "70", "--speak=off"}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(s.speak);
  EXPECT_EQ(s.volumePercent, 70);
  EXPECT_EQ(s.letterLimit, LetterLimit{60});  // from the file
}

TEST_F(LoadSettings, ProblemsAreOneLineEachOnStandardError) {
  writeFile("volume = 400\n");
  testing::internal::CaptureStderr();
  const Settings s = loadSettings("spinword", gameLine({"--letter-seconds", "2"}));
  const std::string file = (dir / "spinword" / "settings").string();
  // The file's problems come before the command line's. They carry the file's path as well as the
  // line number, while an option's message names only the option.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "spinword: " + file + ": settings line 1: volume must be 0 to 100, not \"400\"; using 100\n"
            "spinword: --letter-seconds must be 5 to 120 or off, not \"2\"; using 15\n");
  EXPECT_EQ(s.volumePercent, 100);
  EXPECT_EQ(s.letterLimit, LetterLimit{15});
}

TEST_F(LoadSettings, NoFileGivesTheGameAsItIsAndAnUnreadableOneIsSaid) {
  testing::internal::CaptureStderr();
  // A missing file is normal: nothing is printed and the defaults stand.
  Settings s = loadSettings("spinword", gameLine({}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(s.speak);
  EXPECT_EQ(s.letterLimit, LetterLimit{15});
  EXPECT_EQ(s.volumePercent, 100);

  // A folder where the file should be cannot be read as settings.
  std::filesystem::create_directories(dir / "spinword" / "settings");
  // Reading the captured text ended the first capture, so a second one is needed here.
  testing::internal::CaptureStderr();
  s = loadSettings("spinword", gameLine({"--speak"}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "spinword: " + (dir / "spinword" / "settings").string() + " is not a regular file; it is not used\n");
  EXPECT_TRUE(s.speak);  // the command line still counts
}

// Nothing in the settings' place can hold the start up: a pipe nobody writes to, a device (a
// link to one too) is refused at once with one line naming it.
TEST_F(LoadSettings, APipeOrADeviceAsTheFileIsRefusedAtOnce) {
  const std::filesystem::path file = dir / "spinword" / "settings";
  struct Case {
    const char* name;
    // Puts the special file at `file` and returns whether that worked. The lambdas capture `file`
    // by reference, so it must outlive the table.
    std::function<bool()> make;
  };
  // Each kind would go wrong differently if opened and read like a normal file: a pipe waits for a
  // writer, `/dev/zero` never ends, and `/dev/null` would pass as an empty file without a word.
  const Case cases[] = {
      {"Pipe", [&] { return ::mkfifo(file.c_str(), 0600) == 0; }},
      {"LinkToAnEmptyDevice", [&] { return ::symlink("/dev/null", file.c_str()) == 0; }},
      {"LinkToADevice", [&] { return ::symlink("/dev/zero", file.c_str()) == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous round's entry, or `mkfifo` and `symlink` would fail because the name
    // exists. `remove` takes away a link itself, not the device it points to, and finding nothing
    // in the first round is no error.
    std::filesystem::remove(file);
    ASSERT_TRUE(c.make());
    // The load runs in a child so that a hang, and the alarm that ends it, cannot take the test
    // program down. Redirecting the standard error also stays within the child.
    const test::ChildReport child = test::runInChild([&]() -> std::string {
      ::alarm(10);  // a start that blocks ends the child
      std::fflush(stderr);
      const std::string err_file = (dir / "err.txt").string();
      if (std::freopen(err_file.c_str(), "w", stderr) == nullptr) return "cannot catch the standard error";
      const Settings s = loadSettings("spinword", gameLine({"--volume=40"}));
      // Closing flushes the messages to the file before it is read back.
      std::fclose(stderr);
      std::ifstream in(err_file);
      std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // The volume travels back with the messages: 40 shows that the options were still applied
      // after the file was refused.
      return s.volumePercent == 40 ? said : "the command line was lost";
    });
    ASSERT_TRUE(child.ran);
    // A child ended by the alarm's signal has not exited normally, so this check is the one that
    // tells a blocked start from a wrong message.
    EXPECT_TRUE(WIFEXITED(child.waitStatus)) << "the start was held up (wait status " << child.waitStatus << ")";
    EXPECT_EQ(child.text, "spinword: " + file.string() + " is not a regular file; it is not used\n");
  }
}

// A settings file cannot reach the terminal with escape sequences through the warnings:
// each control byte is shown as 0xHH, printable UTF-8 stays.
TEST_F(LoadSettings, ControlBytesInBadLinesAreShownEscaped) {
  // Four lines take the bytes through three kinds of message: bad value, unknown key and no `=`.
  // The last line mixes printable UTF-8 (`\xc3\xa9`) with `\xc2\x9b`, a well-formed sequence for
  // the control character U+009B, and `\xff`, which is never valid in UTF-8.
  writeFile("volume = \x1b]0;owned\x07\n\x1b[2J = 1\n\x1b[?1049h\nspeak = \xc3\xa9t\xc3\xa9\xc2\x9b\xff\n");
  testing::internal::CaptureStderr();
  loadSettings("spinword", gameLine({}));
  const std::string said = testing::internal::GetCapturedStderr();
  const std::string file = (dir / "spinword" / "settings").string();
  EXPECT_EQ(said,
            "spinword: " + file + ": settings line 1: volume must be 0 to 100, not \"0x1B]0;owned0x07\"; using 100\n"
            "spinword: " + file + ": settings line 2: unknown setting \"0x1B[2J\" (the settings are speak, "
            "letter-seconds, volume, computer-players, computer-level, remember-puzzles, reduce-flashing); ignored\n"
            "spinword: " + file + ": settings line 3: \"0x1B[?1049h\" is not \"key = value\"; ignored\n"
            "spinword: " + file + ": settings line 4: speak must be on or off, not \"\xc3\xa9t\xc3\xa9" "0xC20x9B0xFF\"; using off\n");
}

}  // namespace
}  // namespace sw

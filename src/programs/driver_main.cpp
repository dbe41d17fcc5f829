// SPDX-License-Identifier: MIT
// The headless driver: the game without a window, played by commands on standard input.
//   driver --edition spinword|turnword --dir DIR [--time SECONDS] [--speak]
//          [--letter-seconds N|off] [--computer-players N] [--computer-level L[,L...]]
//          [--remember-puzzles]

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "programs/launch/command_line.h"
#include "programs/harness/driver_session.h"
#include "programs/common/file_size_signal.h"
#include "programs/settings/settings.h"

namespace {

// Must be kept in step by hand with kOptions and with the defaults and limits in the code: the
// 43200 written here, for instance, is the initial value of start_time_s in main, and nothing ties
// the two together.
constexpr std::string_view kHelp =
    "driver: the game without a window, played by commands on standard input, one a line,\n"
    "each answered on standard output (for scripts and tests).\n\n"
    "usage: driver --edition spinword|turnword --dir DIR [--time SECONDS] [--speak]\n"
    "              [--letter-seconds N|off] [--computer-players N]\n"
    "              [--computer-level L[,L...]] [--remember-puzzles]\n"
    "       driver --help | --version\n\n"
    "  --edition  which game to play\n"
    "  --dir      the folder holding the puzzle file; CHAMP.DAT is written there\n"
    "  --time     the virtual clock's start, seconds since midnight (default 43200)\n"
    "  --speak    spoken play: the speech command returns what was said\n"
    "  --letter-seconds N|off\n"
    "             the letter prompt's time limit, 5 to 120 seconds, or off (default 15)\n"
    "  --computer-players N\n"
    "             the last N players (0 to 3, default 0) are computers\n"
    "  --computer-level L[,L...]\n"
    "             easy, fair or sharp: one per computer seat, or one for all (default fair)\n"
    "  --remember-puzzles\n"
    "             keep the puzzles played in a file in DIR; a new game starts from them\n"
    "It reads no settings file: a run depends on its command line alone.\n\n"
    "See the manual page for the commands. Exit status: 0 the session ended, 2 a bad\n"
    "command line.\n";

// Fills in the program name. The result is the exit status, so main has to return it; a call on
// its own would let the run go on with a bad option.
int usageError(const std::string& message) { return sw::usageError("driver", message); }

// Names stand without their dashes, and main compares against these same strings. An option added
// here also needs a branch in main's loop, which has no final else and would pass over it
// silently.
constexpr sw::OptionSpec kOptions[] = {
    {"edition", sw::OptionValue::Required},          {"dir", sw::OptionValue::Required},
    {"time", sw::OptionValue::Required},             {"speak", sw::OptionValue::None},
    {"letter-seconds", sw::OptionValue::Required},   {"computer-players", sw::OptionValue::Required},
    {"computer-level", sw::OptionValue::Required},   {"remember-puzzles", sw::OptionValue::None},
};

}  // namespace

// Runs in three stages: the command line is read and checked in full, then a session is built from
// it, then the session serves standard input until it ends. Each error return lies before the
// session exists, so a bad command line starts no game.
int main(int argc, char** argv) {
  sw::ignoreFileSizeSignal();
  sw::ReadCommandLine line = sw::readCommandLine(sw::argumentsOf(argc, argv), kOptions);
  // A problem already found by readCommandLine is kept; a stray operand is reported just when
  // there is none. This has to come before answerCommandLine, which is handed the finished line.
  if (line.problem.empty() && !line.operands.empty()) line.problem = "unexpected argument \"" + line.operands.front() + "\"";
  // A status of 0 or more ends the program here; a negative one means that the options are still
  // to be carried out.
  if (const int status = sw::answerCommandLine(line, {"driver", "", kHelp}); status >= 0) return status;
  std::optional<sw::EditionId> edition;
  std::optional<std::filesystem::path> dir;
  double start_time_s = 43200;
  sw::DriverOptions options;
  for (const sw::GivenOption& given : line.options) {
    const std::string_view option = given.name;
    const std::string value = given.value.value_or("");
    if (option == "speak") {
      options.speak = true;
    } else if (option == "remember-puzzles") {
      options.rememberPuzzles = true;
    } else if (option == "edition") {
      if (value == "spinword") {
        edition = sw::EditionId::Spinword;
      } else if (value == "turnword") {
        edition = sw::EditionId::Turnword;
      } else {
        return usageError("unknown edition \"" + value + "\"");
      }
    } else if (option == "dir") {
      dir = std::filesystem::path(value);
    } else if (option == "time") {
      const char* end = value.data() + value.size();
      const auto result = std::from_chars(value.data(), end, start_time_s);
      // The end check refuses trailing text such as "12x". The finite check is needed for "nan",
      // which from_chars accepts and which would pass both range comparisons, as each is false for
      // it.
      if (result.ec != std::errc{} || result.ptr != end || !std::isfinite(start_time_s) ||
          start_time_s < 0 || start_time_s >= 86400) {
        return usageError("--time must be seconds since midnight, 0 to below 86400, not \"" + value + "\"");
      }
    } else if (option == "letter-seconds") {
      if (!sw::letterSecondsValue(value, options.letterLimit)) {
        return usageError("--letter-seconds must be " + std::to_string(sw::kFewestLetterSeconds) + " to " +
                          std::to_string(sw::kMostLetterSeconds) + " or off, not \"" + value + "\"");
      }
    } else if (option == "computer-players") {
      const auto count = sw::computerPlayersValue(value);
      // Tests for a missing value, not for zero: "0" is a valid count.
      if (!count) return usageError("--computer-players must be 0 to 3, not \"" + value + "\"");
      options.computers.count = *count;
    } else if (option == "computer-level") {
      const auto levels = sw::computerLevelsValue(value);
      if (!levels) {
        return usageError("--computer-level must be easy, fair or sharp (one for each computer, separated by "
                          "commas), not \"" + value + "\"");
      }
      // Stored apart from the count, so --computer-level and --computer-players can come in either
      // order.
      options.computers.levels = *levels;
    }
  }
  // Both are optionals so that "not given" can be told apart from a value once the loop is over.
  if (!edition) return usageError("--edition is required");
  if (!dir) return usageError("--dir is required");
  std::error_code ec;
  // The error_code overload returns false instead of throwing, so a path that does not exist or
  // cannot be examined ends in the same usage error.
  if (!std::filesystem::is_directory(*dir, ec)) {
    return usageError("--dir " + dir->string() + " is not a directory");
  }

  // Has to precede the first use of std::cin and std::cout in a run that gets this far. From here
  // std::cout may hold its own buffer, apart from the C streams.
  std::ios::sync_with_stdio(false);
  // Held by a plain pointer because one of the two ways out below must not run the destructor,
  // which a local object would do on return.
  auto* session = new sw::DriverSession(*edition, *dir, start_time_s, options);
  session->serve(std::cin, std::cout);
  // std::_Exit does not flush C++ streams, and the fflush below reaches C streams only, so the
  // last answers would be lost without this.
  std::cout.flush();
  if (session->busy()) {
    // The stuck game thread still uses the session: end without tearing it down.
    std::fflush(nullptr);
    // Skips static destructors and exit handlers as well, which could otherwise pull shared state
    // from under the running thread. The status is 0, as for an ordinary end.
    std::_Exit(0);
  }
  delete session;
  return 0;
}

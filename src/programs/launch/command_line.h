#pragma once
// SPDX-License-Identifier: MIT
// The one reader of every program's command line, and what every program answers before
// anything else happens: --help and --version. The games go through startGame
// (start_game.h), which also finds the folder to play in.
//
// The rules, the same in every program:
//   - long options only: --name, --name VALUE, --name=VALUE;
//   - --help (or -h) and --version are answered wherever they stand (the first of them
//     wins), even beside mistakes;
//   - `--` ends the options: what follows is an operand, also when it starts with "-";
//   - an unknown option, an option missing its value (the last word, or followed by another
//     option) and an operand where none is taken are usage errors: one line naming the
//     problem, the --help hint, status 2.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

// The project's version ("1.0.0").
std::string_view projectVersion();

// How an option takes its value.
enum class OptionValue {
  None,      // --remember-puzzles
  Required,  // --volume 50, --volume=50
  Inline,    // --speak, --speak=off: a value only after "="
};

struct OptionSpec {
  std::string_view name;  // without the leading "--"
  OptionValue value;
};

struct GivenOption {
  std::string name;                  // without the leading "--"
  std::optional<std::string> value;  // nothing for --speak alone
};

struct ReadCommandLine {
  enum class Ask { Run, Help, Version };
  Ask ask = Ask::Run;
  std::vector<GivenOption> options;   // in the order given
  std::vector<std::string> operands;  // in the order given
  std::string problem;                // the first usage error, or empty
};

// Reads `args` (without the program's name) against the options a program takes.
ReadCommandLine readCommandLine(const std::vector<std::string>& args, std::span<const OptionSpec> options);
std::vector<std::string> argumentsOf(int argc, char** argv);

// The last value given for `name`, or nothing.
std::optional<std::string> lastValue(const ReadCommandLine& line, std::string_view name);
bool given(const ReadCommandLine& line, std::string_view name);

struct CommandLine {
  std::string_view program;      // "puzzletool"
  std::string_view gameVersion;  // the game's own version text, or empty
  std::string_view help;         // the text of --help
};

// Answers --help or --version on standard output, or a usage error on standard error
// ("puzzletool: unknown option --bogus (try puzzletool --help)"). Returns the status to end
// with at once (0, 1 when standard output fails, 2), or -1 when the program goes on.
int answerCommandLine(const ReadCommandLine& read, const CommandLine& line);

// A usage error found by the program itself, said the same way; returns 2.
int usageError(std::string_view program, std::string_view problem);

}  // namespace sw

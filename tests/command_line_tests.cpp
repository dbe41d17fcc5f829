// SPDX-License-Identifier: MIT
// The one reader of every program's command line: --help and --version wherever they stand,
// `--` ending the options, the value forms, and the usage errors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/launch/command_line.h"

namespace sw {
namespace {

using Words = std::vector<std::string>;
using Ask = ReadCommandLine::Ask;

constexpr OptionSpec kOptions[] = {
    {"volume", OptionValue::Required}, {"speak", OptionValue::Inline}, {"remember-puzzles", OptionValue::None}};

// The options as "name=value" ("name" alone when given without one).
Words optionsOf(const ReadCommandLine& line) {
  Words out;
  for (const GivenOption& o : line.options) out.push_back(o.value ? o.name + "=" + *o.value : o.name);
  return out;
}

TEST(CommandLineReader, ReadsOptionsOperandsAndTheQuestions) {
  struct Case {
    Words args;
    Ask ask;
    Words options;
    Words operands;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {{}, Ask::Run, {}, {}, ""},
      {{"--volume", "40", "--speak", "--remember-puzzles"}, Ask::Run, {"volume=40", "speak", "remember-puzzles"}, {}, ""},
      {{"--volume=40", "--speak=off"}, Ask::Run, {"volume=40", "speak=off"}, {}, ""},
      {{"--volume="}, Ask::Run, {"volume="}, {}, ""},
      {{"a", "--speak", "b"}, Ask::Run, {"speak"}, {"a", "b"}, ""},
      // "-" alone is an operand (standard output or input); after "--" everything is.
      {{"export", "X.DAT", "-"}, Ask::Run, {}, {"export", "X.DAT", "-"}, ""},
      {{"--", "--help", "-x", "--volume"}, Ask::Run, {}, {"--help", "-x", "--volume"}, ""},
      // --help and --version wherever they stand, beside mistakes too; the first one wins.
      {{"--speak", "--help"}, Ask::Help, {"speak"}, {}, ""},
      {{"--help", "--bogus"}, Ask::Help, {}, {}, "unknown option --bogus"},
      {{"-h"}, Ask::Help, {}, {}, ""},
      {{"x", "--version", "--help"}, Ask::Version, {}, {"x"}, ""},
      {{"--", "--version"}, Ask::Run, {}, {"--version"}, ""},
      // The usage errors: the first one is told.
      {{"--bogus", "--other"}, Ask::Run, {}, {}, "unknown option --bogus"},
      {{"-v"}, Ask::Run, {}, {}, "unknown option -v"},
      {{"--volume"}, Ask::Run, {}, {}, "--volume needs a value"},
      {{"--volume", "--speak"}, Ask::Run, {"speak"}, {}, "--volume needs a value"},
      {{"--volume", "--help"}, Ask::Help, {}, {}, "--volume needs a value"},
      {{"--remember-puzzles=yes"}, Ask::Run, {}, {}, "--remember-puzzles takes no value"},
      // An Inline value comes only after "=": the next word stays an operand.
      {{"--speak", "off"}, Ask::Run, {"speak"}, {"off"}, ""},
  };
  for (const Case& c : cases) {
    const ReadCommandLine line = readCommandLine(c.args, kOptions);
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    EXPECT_EQ(line.ask, c.ask) << shown;
    EXPECT_EQ(optionsOf(line), c.options) << shown;
    EXPECT_EQ(line.operands, c.operands) << shown;
    EXPECT_EQ(line.problem, c.problem) << shown;
  }
  const ReadCommandLine twice = readCommandLine({"--volume", "1", "--volume=2"}, kOptions);
  EXPECT_EQ(lastValue(twice, "volume"), "2");
  EXPECT_TRUE(given(twice, "volume"));
  EXPECT_FALSE(given(twice, "speak"));
}

TEST(CommandLineReader, AnswersHelpVersionAndUsageErrors) {
  const CommandLine program{"puzzletool", "", "the help\n"};
  struct Case {
    Words args;
    int status;
    std::string out;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"--bogus", "--help"}, 0, "the help\n", ""},
      {{"--version"}, 0, "puzzletool " + std::string(projectVersion()) + "\n", ""},
      {{"--bogus"}, 2, "", "puzzletool: unknown option --bogus (try puzzletool --help)\n"},
      {{"x"}, -1, "", ""},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = answerCommandLine(readCommandLine(c.args, kOptions), program);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.args.front();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err) << c.args.front();
    EXPECT_EQ(status, c.status) << c.args.front();
  }
}

}  // namespace
}  // namespace sw

// SPDX-License-Identifier: MIT
#include "programs/launch/command_line.h"

#include <cstdio>
#include <string>

#ifndef SW_VERSION
#error "SW_VERSION (the project's version) must be defined by the build"
#endif

namespace sw {

// Sorts a program's words into options, operands, a request for help or version, and the first
// mistake, then turns that into an exit status or leave to go on. Reading prints nothing and does
// not stop at a mistake; it fills a ReadCommandLine, which answerCommandLine() judges afterwards.
// A program therefore reads first, answers second, and looks up its options with given() and
// lastValue() once the answer is -1.
std::string_view projectVersion() { return SW_VERSION; }

namespace {

// The pointer leads into the caller's `options`, and is null for an unknown name.
const OptionSpec* findOption(std::span<const OptionSpec> options, std::string_view name) {
  for (const OptionSpec& o : options) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

// A word that is an option itself is never taken as another option's value.
bool looksLikeOption(std::string_view word) { return word.size() > 1 && word.front() == '-'; }

}  // namespace

// The test also covers an `argc` of 0, where there is no program name to skip.
std::vector<std::string> argumentsOf(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

ReadCommandLine readCommandLine(const std::vector<std::string>& args, std::span<const OptionSpec> options) {
  ReadCommandLine read;
  // Keeps the first problem; later ones are dropped, but reading goes on so that a later --help is
  // still found.
  const auto mistake = [&read](std::string problem) {
    if (read.problem.empty()) read.problem = std::move(problem);
  };
  bool only_operands = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view word = args[i];
    // A lone "-" is an operand too, being too short for looksLikeOption().
    if (only_operands || !looksLikeOption(word)) {
      read.operands.emplace_back(word);
      continue;
    }
    if (word == "--") {
      only_operands = true;
      continue;
    }
    if (word == "--help" || word == "-h" || word == "--version") {
      if (read.ask == ReadCommandLine::Ask::Run) {
        read.ask = word == "--version" ? ReadCommandLine::Ask::Version : ReadCommandLine::Ask::Help;
      }
      continue;
    }
    if (!word.starts_with("--")) {
      mistake("unknown option " + std::string(word));
      continue;
    }
    const std::size_t equals = word.find('=');
    // For "--volume=50" the sign is at 8, so the name is the 6 characters from 2 on.
    const std::string_view name = word.substr(2, equals == std::string_view::npos ? word.npos : equals - 2);
    const OptionSpec* spec = findOption(options, name);
    if (spec == nullptr) {
      mistake("unknown option --" + std::string(name));
      continue;
    }
    GivenOption option{std::string(name), std::nullopt};
    if (equals != std::string_view::npos) {
      if (spec->value == OptionValue::None) {
        mistake("--" + std::string(name) + " takes no value");
        continue;
      }
      option.value = std::string(word.substr(equals + 1));
    } else if (spec->value == OptionValue::Required) {
      // "--volume -5" thus lacks its value, while "--volume=-5" works.
      if (i + 1 >= args.size() || looksLikeOption(args[i + 1])) {
        mistake("--" + std::string(name) + " needs a value");
        continue;
      }
      // Steps over the value, so the loop does not read it again as an operand.
      option.value = args[++i];
    }
    read.options.push_back(std::move(option));
  }
  return read;
}

// Also nothing when the last use had no value, as in "--speak=off --speak"; given() tells that
// from an absent option.
std::optional<std::string> lastValue(const ReadCommandLine& line, std::string_view name) {
  std::optional<std::string> value;
  for (const GivenOption& o : line.options) {
    if (o.name == name) value = o.value;
  }
  return value;
}

bool given(const ReadCommandLine& line, std::string_view name) {
  for (const GivenOption& o : line.options) {
    if (o.name == name) return true;
  }
  return false;
}

int usageError(std::string_view program, std::string_view problem) {
  const std::string text = std::string(program) + ": " + std::string(problem) + " (try " + std::string(program) + " --help)\n";
  std::fputs(text.c_str(), stderr);
  return 2;
}

namespace {
// Writes `text` to the standard output; false when it could not be written whole.
bool printed(const std::string& text) {
  // The count needs no check: a failed write leaves the stream's error flag set for ferror().
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}
}  // namespace

// The order matters: a request for help or version is answered before any problem is looked at.
int answerCommandLine(const ReadCommandLine& read, const CommandLine& line) {
  if (read.ask == ReadCommandLine::Ask::Help) return printed(std::string(line.help)) ? 0 : 1;
  if (read.ask == ReadCommandLine::Ask::Version) {
    std::string text = std::string(line.program) + ' ' + std::string(projectVersion());
    if (!line.gameVersion.empty()) text += " (" + std::string(line.gameVersion) + ')';
    return printed(text + '\n') ? 0 : 1;
  }
  if (!read.problem.empty()) return usageError(line.program, read.problem);
  return -1;
}

}  // namespace sw

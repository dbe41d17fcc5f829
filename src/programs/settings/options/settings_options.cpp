// SPDX-License-Identifier: MIT
#include "programs/settings/options/settings_options.h"

#include <cstdio>

namespace sw {

// Lists the settings options and lays them over the settings file. loadSettings starts from the
// defaults, reads the file, then lets applySettingsOptions overwrite single values, so the command
// line wins. Problems from both are collected and printed last; none stops the program.
std::span<const OptionSpec> settingsOptions() {
  static constexpr OptionSpec kOptions[] = {
      {"speak", OptionValue::Inline},            {"letter-seconds", OptionValue::Required},
      {"volume", OptionValue::Required},         {"computer-players", OptionValue::Required},
      {"computer-level", OptionValue::Required}, {"remember-puzzles", OptionValue::Inline},
      {"reduce-flashing", OptionValue::Inline}};
  return kOptions;
}

void applySettingsOptions(const ReadCommandLine& line, Settings& settings, std::vector<std::string>& problems) {
  for (const GivenOption& option : line.options) {
    bool is_setting = false;
    // Options such as --write-settings must be passed over, or applySetting would report them as
    // unknown.
    for (const OptionSpec& spec : settingsOptions()) is_setting = is_setting || spec.name == option.name;
    if (!is_setting) continue;
    // A switch given alone is on.
    const std::string problem = applySetting(settings, option.name, option.value.value_or("on"));
    if (!problem.empty()) problems.push_back("--" + problem);
  }
}

Settings loadSettings(std::string_view program, const ReadCommandLine& line, std::string_view file_program) {
  Settings settings;
  std::vector<std::string> problems;
  readSettingsFile(file_program.empty() ? program : file_program, settings, problems);
  applySettingsOptions(line, settings, problems);
  for (const std::string& p : problems) {
    // The precision is needed because a string_view need not end in a null byte.
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(), settingsShown(p).c_str());
  }
  return settings;
}

}  // namespace sw

#pragma once
// SPDX-License-Identifier: MIT
// The player's settings: a plain "key = value" file written by nobody but the player, and the
// same names as options on the command line (options/settings_options.h), the command line
// winning. All of them are off
// or at the game's own values by default, so a program without settings plays as always.
//
//   speak = on | off              spoken play (default off)
//   letter-seconds = 5..120 | off the letter prompt's time limit (default 15)
//   volume = 0..100               the tones' level, linear in loudness (default 100)
//   computer-players = 0..3       the last N players are computers (default 0)
//   computer-level = L[,L...]     easy | fair | sharp, per computer seat or one for all (fair)
//   remember-puzzles = on | off   keep the puzzles played between games (default off)
//   reduce-flashing = on | off    a calmer start flash and spin (default off)
//
// A '#' starts a comment, on a line of its own or after a value. A bad value gives one line
// naming the setting and the values it takes, and the default is used. The file is $XDG_CONFIG_HOME/<program>/settings (default ~/.config/<program>/settings).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/computer_seats.h"
#include "game/letter_limit.h"

namespace sw {

inline constexpr int kDefaultVolumePercent = 100;

struct Settings {
  bool speak = false;
  LetterLimit letterLimit = kDefaultLetterSeconds;
  int volumePercent = kDefaultVolumePercent;
  ComputerSeats computers;
  bool rememberPuzzles = false;
  bool reduceFlashing = false;
};

// The values as the file and the command line write them; nothing for a bad one.
std::optional<bool> speakValue(std::string_view value);
bool letterSecondsValue(std::string_view value, LetterLimit& limit);
std::optional<int> volumeValue(std::string_view value);
std::optional<int> computerPlayersValue(std::string_view value);
// "easy", "fair,sharp", ...: one level or a comma-separated list of up to three.
std::optional<std::vector<ComputerLevel>> computerLevelsValue(std::string_view value);

// Sets `key` from `value`. A bad value sets the default and returns the one-line problem
// ("letter-seconds must be 5 to 120 or off, not \"3\"; using 15"); an unknown key changes
// nothing and says so. Empty when all is well.
std::string applySetting(Settings& settings, std::string_view key, std::string_view value);

// The lines of a settings file; each problem is one line, starting with "settings line N: ".
// Blank lines and lines starting with '#' are skipped, and a '#' after a value starts a
// comment ("volume = 40 # quiet").
std::vector<std::string> readSettingsText(std::string_view text, Settings& settings);

// Where the program's settings file is, from XDG_CONFIG_HOME and HOME (either may be null);
// nothing when neither gives an absolute folder.
std::optional<std::filesystem::path> settingsPath(std::string_view program, const char* xdg_config_home,
                                                  const char* home);

// The player's settings file of `program` (from XDG_CONFIG_HOME and HOME), read into
// `settings` when there is one; each problem is one line in *problems, naming the file.
void readSettingsFile(std::string_view program, Settings& settings, std::vector<std::string>& problems);
// `text` as it may go to a terminal: each control byte, and each byte that is not part of a
// printable UTF-8 character, as 0xHH (a settings file's warnings cannot send escape
// sequences).
std::string settingsShown(std::string_view text);

// A settings file holding `settings`, with a comment line before each setting saying what it
// does and the values it takes: a file to start from, which readSettingsText reads back as
// the same settings.
std::string settingsText(const Settings& settings, std::string_view program);

// Writes `text` as a new file at `path`, making the missing folders above it (mode 0700). An
// existing file (or a link, even a dangling one) is never replaced nor followed: that is a
// problem, as is any failure. Returns the one-line problem, or empty.
std::string writeNewSettingsFile(const std::filesystem::path& path, std::string_view text);

}  // namespace sw

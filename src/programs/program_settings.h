#pragma once
// SPDX-License-Identifier: MIT
// What the window programs and the terminal programs share about the player's settings: the
// command line with the settings options, --write-settings, and the settings put in force on
// the back end, the screen and the game.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/display.h"
#include "console/speech.h"
#include "edition/edition.h"
#include "game/game.h"
#include "programs/launch/command_line.h"
#include "programs/launch/start_game.h"
#include "programs/settings/options/settings_options.h"
#include "programs/settings/settings.h"

namespace sw {

// A game program's command line: the settings options and --write-settings.
inline ReadCommandLine readGameArguments(int argc, char** argv) {
  return readGameCommandLine(argumentsOf(argc, argv), settingsOptions());
}

// --write-settings[=FILE]: the settings in force (the file's, then the command line's) as a
// new settings file with a comment line for each: `file_program`'s own settings file by
// default, FILE when given, standard output for "-". An existing file is never replaced.
// The game does not start; the status is 0, or 1 after one line saying why.
inline int writeSettings(std::string_view program, std::string_view file_program, const ReadCommandLine& line) {
  const Settings settings = loadSettings(program, line, file_program);
  const std::string text = settingsText(settings, file_program);
  const std::optional<std::string> target = lastValue(line, "write-settings");
  const std::string name(program);
  if (target == "-") {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    if (!written) std::fprintf(stderr, "%s: cannot write the settings to standard output\n", name.c_str());
    return written ? 0 : 1;
  }
  std::optional<std::filesystem::path> path;
  if (target && !target->empty()) {
    path = *target;
  } else {
    path = settingsPath(file_program, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  }
  if (!path) {
    std::fprintf(stderr, "%s: no settings folder (neither XDG_CONFIG_HOME nor HOME is an absolute path)\n",
                 name.c_str());
    return 1;
  }
  if (const std::string problem = writeNewSettingsFile(*path, text); !problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), problem.c_str());
    return 1;
  }
  std::printf("%s: the settings are written to %s\n", name.c_str(), path->c_str());
  return 0;
}

// The tones' level on the back end, the voice (speaking from the start or not), the letter
// prompt's limit, the computer players, the remembered puzzles and the calmer flashing.
template <class SomeBackend>
void applySettings(const Settings& settings, SomeBackend& backend, Display& display, SpeechSink* voice, Game& game) {
  backend.setVolume(settings.volumePercent);
  display.setSpeech(voice, settings.speak);
  game.setLetterLimit(settings.letterLimit);
  game.setComputerSeats(settings.computers);
  game.setRememberPuzzles(settings.rememberPuzzles);
  game.setReduceFlashing(settings.reduceFlashing);
}

// The game on a display made ready, with the player's settings: its status, the error report
// held on the screen until a key; 0 when the program is stopped from outside (the window
// closed, a signal), as files are only written between waiting points.
template <class SomeBackend>
int playWithSettings(const Settings& settings, SomeBackend& backend, Display& display, SpeechSink* voice,
                     const Edition& edition) {
  Game game(display, edition, ".");
  applySettings(settings, backend, display, voice, game);
  try {
    const int status = game.runSession();
    if (status != 0) backend.holdUntilKey();  // the error report stays readable
    return status;
  } catch (const GameStopped&) {
    return 0;
  }
}

}  // namespace sw

#pragma once
// SPDX-License-Identifier: MIT
// What the window programs and the terminal programs share about the player's settings: the
// settings options taken off the command line before the rest of it is answered, and the
// settings put in force on the back end, the screen and the game.

#include <string>
#include <vector>

#include "console/backend.h"
#include "console/display.h"
#include "console/speech.h"
#include "edition/edition.h"
#include "game/game.h"
#include "programs/settings/settings.h"

namespace sw {

// The command line without its settings options, argv[0] first: what --help, --version and
// the usage errors are answered from. The settings' own problems are told by loadSettings.
class OtherArguments {
 public:
  OtherArguments(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    Settings ignored;
    std::vector<std::string> problems;
    others_ = readSettingsOptions(args, ignored, problems);
    pointers_.push_back(argv[0]);
    for (std::string& arg : others_) pointers_.push_back(arg.data());
    pointers_.push_back(nullptr);
  }
  OtherArguments(const OtherArguments&) = delete;
  OtherArguments& operator=(const OtherArguments&) = delete;

  int argc() const { return static_cast<int>(pointers_.size()) - 1; }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> others_;
  std::vector<char*> pointers_;
};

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

#pragma once
// The entry logic the two windowed programs share: a window, the console layer of the
// edition's screen, and one run of the game in the working directory.

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "console/display.h"
#include "console/sdl/sdl_backend.h"
#include "console/sdl/sdl_speech_out.h"
#include "console/speech/voice_sink.h"
#include "edition/edition.h"
#include "game/game.h"
#include "programs/settings/settings.h"

namespace sw {

// `args` are the command line's arguments after the program's name.
inline int runWindowedProgram(const Edition& edition, const std::vector<std::string>& args = {}) {
  std::string program = edition.name;  // "spinword": its settings folder
  for (char& c : program) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::vector<std::string> others;
  const Settings settings = loadSettings(program, args, &others);
  for (const std::string& arg : others) {
    std::fprintf(stderr, "%s: unknown option %s (the options are --speak, --letter-seconds N|off, --volume N); ignored\n",
                 program.c_str(), arg.c_str());
  }
  try {
    SdlBackend backend(edition.name);
    backend.setVolume(settings.volumePercent);
    SdlSpeechOut speech_out;
    VoiceSink voice(program, serviceOrEspeak(program, &speech_out));
    Display display(edition.screen, backend);
    display.setSpeech(&voice, settings.speak);
    // The game saves this byte at start and gives it back at the end.
    display.setKeyLocks(backend.realKeyLocks());
    Game game(display, edition, ".");
    game.setLetterLimit(settings.letterLimit);
    try {
      const int status = game.runSession();
      if (status != 0) backend.holdUntilKey();  // the error report stays readable
      return status;
    } catch (const GameStopped&) {
      return 0;  // the window was closed; files are only written between waiting points
    }
  } catch (const NoWindow& failure) {
    std::fprintf(stderr, "%s\n", failure.message.c_str());
    return 1;
  }
}

}  // namespace sw

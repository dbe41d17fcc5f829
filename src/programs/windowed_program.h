#pragma once
// SPDX-License-Identifier: MIT
// The entry logic the two windowed programs share: a window, the console layer of the
// edition's screen, and one run of the game in the working directory. The window's icon is
// the edition's wheel.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console/display.h"
#include "console/sdl/sdl_backend.h"
#include "console/sdl_audio/sdl_speech_out.h"
#include "console/speech/voice_sink.h"
#include "edition/edition.h"
#include "game/wheel_icon.h"
#include "programs/launch/start_game.h"
#include "programs/program_settings.h"
#include "programs/settings/settings.h"

namespace sw {

// The whole of a windowed program after its first step: the command line (--help,
// --version, the settings options, --write-settings; anything else is a usage error), the
// folder to play in, the player's settings, then the game in a window.
inline int runWindowedProgram(const Edition& edition, std::string_view program, int argc, char** argv) {
  const ReadCommandLine line = readGameArguments(argc, argv);
  if (const int status = answerGameCommandLine(line, program, edition); status >= 0) return status;
  if (given(line, kWriteSettingsOption.name)) return writeSettings(program, program, line);
  if (const int status = enterGameFolder(program, edition); status >= 0) return status;
  const Settings settings = loadSettings(program, line);
  try {
    SdlBackend backend(edition.name);
    constexpr int kIconSize = 64;
    backend.setWindowIconAfterFirstFrame(kIconSize, [&edition] { return wheelIcon(edition, kIconSize); });
    SdlSpeechOut speech_out;
    const std::string voice_name(program);
    VoiceSink voice(voice_name, serviceOrEspeak(voice_name, &speech_out));
    Display display(edition.screen, backend);
    // The game saves this byte at start and gives it back at the end.
    display.setKeyLocks(backend.realKeyLocks());
    return playWithSettings(settings, backend, display, &voice, edition);
  } catch (const NoWindow& failure) {
    std::fprintf(stderr, "%s\n", failure.message.c_str());
    return 1;
  }
}

}  // namespace sw

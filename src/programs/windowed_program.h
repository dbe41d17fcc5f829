#pragma once
// The entry logic the two windowed programs share: a window, the console layer of the
// edition's screen, and one run of the game in the working directory.

#include <cstdio>

#include "console/display.h"
#include "console/sdl/sdl_backend.h"
#include "edition/edition.h"
#include "game/game.h"

namespace sw {

inline int runWindowedProgram(const Edition& edition) {
  try {
    SdlBackend backend(edition.name);
    Display display(edition.screen, backend);
    // The game saves this byte at start and gives it back at the end.
    display.setKeyLocks(backend.realKeyLocks());
    Game game(display, edition, ".");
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

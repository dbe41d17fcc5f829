// SPDX-License-Identifier: MIT
// SPINWORD: the 640 x 480 edition in a window.
#include "programs/launch/start_game.h"
#include "programs/windowed_program.h"
#include "programs/common/file_size_signal.h"

int main(int argc, char** argv) {
  sw::ignoreFileSizeSignal();
  if (const int status = sw::startGame(argc, argv, "spinword", sw::spinwordEdition()); status >= 0) return status;
  return sw::runWindowedProgram(sw::spinwordEdition());
}

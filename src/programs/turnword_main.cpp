// TURNWORD: the 640 x 350 two-page build in a window.
#include "programs/command_line.h"
#include "programs/windowed_program.h"

int main(int argc, char** argv) {
  if (const int status = sw::startGame(argc, argv, "turnword", sw::turnwordEdition()); status >= 0) return status;
  return sw::runWindowedProgram(sw::kTurnwordProfile, sw::turnwordEdition());
}

// SPINWORD: the 640 x 480 build in a window.
#include "programs/command_line.h"
#include "programs/windowed_program.h"

int main(int argc, char** argv) {
  if (const int status = sw::startGame(argc, argv, "spinword", sw::spinwordEdition()); status >= 0) return status;
  return sw::runWindowedProgram(sw::kSpinwordProfile, sw::spinwordEdition());
}

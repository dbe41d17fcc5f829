// SPINWORD: the 640 x 480 build in a window.
#include "programs/windowed_program.h"

int main(int argc, char** argv) {
  return sw::runWindowedProgram(sw::kSpinwordProfile, sw::spinwordEdition(), {argv + 1, argv + argc});
}

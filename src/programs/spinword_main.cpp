// SPINWORD: the 640 x 480 edition in a window.
#include "programs/windowed_program.h"

int main(int argc, char** argv) {
  return sw::runWindowedProgram(sw::spinwordEdition(), {argv + 1, argv + argc});
}

// TURNWORD: the 640 x 350 two-page edition in a window.
#include "programs/windowed_program.h"

int main(int argc, char** argv) {
  return sw::runWindowedProgram(sw::turnwordEdition(), {argv + 1, argv + argc});
}

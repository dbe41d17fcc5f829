// SPDX-License-Identifier: MIT
// SPINWORD: the 640 x 480 edition in a window.
#include "programs/windowed_program.h"
#include "programs/common/file_size_signal.h"

int main(int argc, char** argv) {
  sw::ignoreFileSizeSignal();
  return sw::runWindowedProgram(sw::spinwordEdition(), "spinword", argc, argv);
}

// SPDX-License-Identifier: MIT
// TURNWORD: the 640 x 350 two-page edition in a window.
#include "programs/windowed_program.h"
#include "programs/common/file_size_signal.h"

int main(int argc, char** argv) {
  sw::ignoreFileSizeSignal();
  return sw::runWindowedProgram(sw::turnwordEdition(), "turnword", argc, argv);
}

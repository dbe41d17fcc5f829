// SPINWORD: the 640 x 480 build in a window.
#include "programs/windowed_program.h"
#include "programs/file_size_signal.h"

int main() {
  sw::ignoreFileSizeSignal();
  return sw::runWindowedProgram(sw::kSpinwordProfile, sw::spinwordEdition());
}

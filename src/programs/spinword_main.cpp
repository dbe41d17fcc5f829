// SPINWORD: the 640 x 480 build in a window.
#include "programs/windowed_program.h"

int main() { return sw::runWindowedProgram(sw::kSpinwordProfile, sw::spinwordEdition()); }

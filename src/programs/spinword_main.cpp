// SPINWORD: the 640 x 480 edition in a window.
#include "programs/windowed_program.h"

int main() { return sw::runWindowedProgram(sw::spinwordEdition()); }

// SPDX-License-Identifier: MIT
// SPINWORD played in a terminal.
#include "programs/terminal_program.h"

int main(int argc, char** argv) { return sw::runTerminalProgram("spinword-tty", "spinword", sw::spinwordEdition(), argc, argv); }

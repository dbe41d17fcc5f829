// SPDX-License-Identifier: MIT
// TURNWORD played in a terminal.
#include "programs/terminal_program.h"

int main(int argc, char** argv) { return sw::runTerminalProgram("turnword-tty", "turnword", sw::turnwordEdition(), argc, argv); }

// SPDX-License-Identifier: MIT
#include "programs/launch/command_line.h"

#include <cstdio>
#include <iostream>
#include <string>

#ifndef SW_VERSION
#error "SW_VERSION (the project's version) must be defined by the build"
#endif

namespace sw {

std::string_view projectVersion() { return SW_VERSION; }

int answerCommandLine(int argc, char** argv, const CommandLine& line) {
  const std::string_view first = argc > 1 ? argv[1] : "";
  // Recognised only as the sole argument: "--help x" falls through to the usage error, or to -1
  // for a program that takes arguments.
  if (argc == 2 && (first == "--help" || first == "-h")) {
    std::cout << line.help;
    // Flushing here brings a failed write to light, such as one to a full disk, and turns it into
    // status 1.
    return std::cout.flush() ? 0 : 1;
  }
  if (argc == 2 && first == "--version") {
    std::cout << line.program << ' ' << projectVersion();
    if (!line.gameVersion.empty()) std::cout << " (" << line.gameVersion << ')';
    std::cout << '\n';
    return std::cout.flush() ? 0 : 1;
  }
  if (argc > 1 && !line.takesArguments) {
    std::cerr << line.program << ": unexpected argument \"" << first << "\" (try " << line.program
              << " --help)\n";
    return 2;
  }
  return -1;
}

}  // namespace sw

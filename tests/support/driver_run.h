#pragma once
// SPDX-License-Identifier: MIT
// Runs the built driver on a list of commands in a folder of its own, and splits what it
// answered into each command's lines and its closing "ok" or "err" line.

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace sw::test {

struct DriverRun {
  using Lines = std::vector<std::string>;
  int exitStatus = -1;
  std::vector<Lines> answers;  // the lines of each answer before its "ok" or "err" line
  Lines ends;
  std::string err;  // its standard error
};

inline DriverRun runDriver(const TempDir& work, const std::string& edition, const std::vector<std::string>& commands,
                           const std::string& options) {
  {
    std::ofstream f(work / "in.txt");
    for (const std::string& c : commands) f << c << "\n";
  }
  const std::string command = "'" SW_BINARY_DIR "/bin/driver' --edition " + edition + " --dir '" +
                              work.path().string() + "' " + options + " < '" + (work / "in.txt").string() +
                              "' > '" + (work / "out.txt").string() + "' 2> '" + (work / "err.txt").string() + "'";
  const int status = std::system(command.c_str());
  DriverRun run;
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = readFile(work / "err.txt");
  std::ifstream out(work / "out.txt");
  DriverRun::Lines current;
  for (std::string line; std::getline(out, line);) {
    if (line == "ok" || line.rfind("err ", 0) == 0) {
      run.answers.push_back(current);
      run.ends.push_back(line);
      current.clear();
    } else {
      current.push_back(line);
    }
  }
  return run;
}

}  // namespace sw::test

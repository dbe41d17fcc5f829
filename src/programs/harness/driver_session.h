#pragma once
// The driver's line protocol over any pair of streams: one command a line in, its answer
// (ending with "ok" or "err MESSAGE") out.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "programs/harness/harness.h"

namespace sw {

class DriverSession {
 public:
  DriverSession(EditionId edition, std::filesystem::path dir, double start_time_of_day,
                bool speak = false, LetterLimit letter_limit = kDefaultLetterSeconds);

  // Answers commands until `quit` or the end of input.
  void serve(std::istream& in, std::ostream& out);
  // Answers one command line; false once the session is to end (`quit`).
  bool execute(std::string_view line, std::ostream& out);

  // The game did not become idle in time; it may still be running.
  bool busy() const { return busy_; }

 private:
  bool dispatch(std::string_view command, std::string_view rest, std::ostream& out);
  void answerRun(const RunResult& result, std::ostream& out);

  Harness harness_;
  bool busy_ = false;
};

}  // namespace sw

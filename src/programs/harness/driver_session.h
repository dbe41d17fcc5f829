#pragma once
// SPDX-License-Identifier: MIT
// The driver's line protocol over any pair of streams: one command a line in, its answer
// (ending with "ok" or "err MESSAGE") out.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "programs/harness/harness.h"

namespace sw {

// The game's options the driver's command line sets; the defaults are the game's own.
struct DriverOptions {
  bool speak = false;
  LetterLimit letterLimit = kDefaultLetterSeconds;
  ComputerSeats computers;
  bool rememberPuzzles = false;
};

class DriverSession {
 public:
  DriverSession(EditionId edition, std::filesystem::path dir, double start_time_of_day,
                const DriverOptions& options = {});

  // Answers commands until `quit` or the end of input.
  void serve(std::istream& in, std::ostream& out);
  // Answers one command line; false once the session is to end (`quit`).
  bool execute(std::string_view line, std::ostream& out);

  // The game did not become idle in time; it may still be running.
  bool busy() const { return busy_; }

 private:
  // One command line after its command word: the rest as typed, its words, and the answer's
  // stream.
  struct Request {
    std::string_view rest;
    std::vector<std::string_view> args;
    std::ostream& out;
  };
  using Handler = void (DriverSession::*)(const Request&);

  // Finds the command's handler in the table of commands and runs it; false after `quit`.
  bool dispatch(std::string_view command, std::string_view rest, std::ostream& out);
  void answerRun(const RunResult& result, std::ostream& out);

  void text(const Request& r);
  void key(const Request& r);
  void run(const Request& r);
  void advance(const Request& r);
  void screen(const Request& r);
  void attrs(const Request& r);
  void pixel(const Request& r);
  void png(const Request& r);
  void sounds(const Request& r);
  void speech(const Request& r);
  void read(const Request& r);
  void palettes(const Request& r);
  void state(const Request& r);
  void locks(const Request& r);
  void time(const Request& r);
  void quit(const Request& r);

  Harness harness_;
  bool busy_ = false;
  bool quitting_ = false;
};

}  // namespace sw

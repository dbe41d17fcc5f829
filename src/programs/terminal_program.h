#pragma once
// The entry logic the two terminal programs share: the terminal, the console layer of the
// edition's screen, and one run of the game in the working directory.

#include <clocale>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "console/display.h"
#include "console/terminal/terminal_backend.h"
#include "edition/edition.h"
#include "game/game.h"

namespace sw {

inline void printTerminalHelp(std::string_view program, const Edition& edition) {
  const std::string p(program);
  std::printf(
      "Usage: %s [--help | --version]\n"
      "Plays %s in this terminal (also over SSH), with the puzzle file %s and the\n"
      "top-ten file CHAMP.DAT of the working directory.\n"
      "\n"
      "The terminal must be at least 80 columns by %d rows; a smaller one pauses the game\n"
      "until it is made larger. Colours are 24-bit where the terminal says it takes them\n"
      "(COLORTERM=truecolor), else 256 or 16 colours.\n"
      "\n"
      "Keys: letters, digits, Enter, Backspace, Esc, the arrows and F1 to F10. Many\n"
      "terminals keep F1 (help) or F10 (menu) for themselves: Esc followed within one\n"
      "second by a digit 1 to 9 is F1 to F9, and Esc then 0 is F10 (Esc 1 spins the wheel,\n"
      "Esc 5 ends the game). An Esc not followed by a digit is an Esc.\n"
      "Ctrl+C ends the program at once, leaving the files as they were last written.\n",
      p.c_str(), edition.name.c_str(), edition.puzzleFileName.c_str(), edition.screen.textRows);
}

inline int runTerminalProgram(std::string_view program, const Edition& edition, int argc, char** argv) {
  const std::string name(program);
  if (argc > 1) {
    const std::string_view arg = argv[1];
    if (argc == 2 && arg == "--help") {
      printTerminalHelp(program, edition);
      return 0;
    }
    if (argc == 2 && arg == "--version") {
      std::printf("%s (%s), played in a terminal\n", name.c_str(), edition.title.c_str());
      return 0;
    }
    std::fprintf(stderr, "%s: unknown argument \"%s\" (try --help)\n", name.c_str(), argv[1]);
    return 2;
  }
  std::setlocale(LC_ALL, "");
  try {
    TerminalBackend backend(program);
    Display display(edition.screen, backend);
    Game game(display, edition, ".");
    try {
      const int status = game.runSession();
      if (status != 0) backend.holdUntilKey();  // the error report stays readable
      return status;
    } catch (const GameStopped&) {
      return 0;  // stopped by a signal; files are only written between waiting points
    }
  } catch (const NoTerminal& failure) {
    std::fprintf(stderr, "%s\n", failure.message.c_str());
    return 1;
  } catch (const std::exception& failure) {
    // The terminal was given back on the way here.
    std::fprintf(stderr, "%s: stopped by an internal error: %s\n", name.c_str(), failure.what());
    return 70;
  } catch (...) {
    std::fprintf(stderr, "%s: stopped by an internal error\n", name.c_str());
    return 70;
  }
}

}  // namespace sw

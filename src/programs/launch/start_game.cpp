// SPDX-License-Identifier: MIT
#include "programs/launch/start_game.h"

#include <iostream>
#include <string>

#include "programs/launch/command_line.h"
#include "programs/launch/data_folder.h"

namespace sw {

int startGame(int argc, char** argv, std::string_view program, const Edition& edition) {
  const std::string help = std::string(edition.title) + ": the word-guessing game with a prize wheel.\n\n" +
      "usage: " + std::string(program) + " [--help | --version]\n\n" +
      "The game plays in the folder it starts in when that folder holds " + edition.puzzleFileName +
      ";\notherwise, when installed, in the data folder $XDG_DATA_HOME/" + dataFolderName(edition) +
      "\n(~/.local/share/" + dataFolderName(edition) + " by default), which is made and given the bundled\n" +
      "puzzles on first use and never overwritten. The top ten is kept there in CHAMP.DAT.\n"
      "Answer Y when asked \"Do you want to edit the puzzles ?\" to add, find, edit or\n"
      "delete puzzles. The manual page lists the keys.\n\n"
      "Exit status: 0 the game ended, 1 it could not start (no display, an unsafe data\n"
      "folder) or a file could not be read or written, 2 a bad command line.\n";
  const CommandLine line{program, edition.title, help, false};
  if (const int status = answerCommandLine(argc, argv, line); status >= 0) return status;
  return enterDataFolder(program, edition, std::cerr) ? -1 : 1;
}

}  // namespace sw

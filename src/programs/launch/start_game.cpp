// SPDX-License-Identifier: MIT
#include "programs/launch/start_game.h"

#include <cstdio>
#include <string>

#include "programs/launch/command_line.h"
#include "programs/launch/data_folder.h"

namespace sw {

// Builds the texts and answers a game program needs before play: the option list is completed, the
// line is read, help, version and usage errors are answered, and the play folder is entered.
// readGameCommandLine yields the line that answerGameCommandLine then judges with the text from
// gameHelp, which splices in the setting lines returned here. --write-settings is only recognised
// in this stage; writeSettings in program_settings.h carries it out. Ranges and defaults stand
// here as plain text, so they must change together with the settings code.
std::string moreSettingsHelp() {
  return "  --computer-players N  the last N players (0 to 3, default 0) are computers;\n"
         "                      as many as the players: a game to watch\n"
         "  --computer-level L[,L...]  easy, fair or sharp for each computer (default fair)\n"
         "  --remember-puzzles  no puzzle comes back in a later game until all were played\n"
         "  --reduce-flashing   a calmer start flash and spin\n"
         "  --write-settings[=FILE]  write the settings in force, each with a comment line, as\n"
         "                      a new settings file (FILE, or - for standard output; by\n"
         "                      default the settings file below, never replaced), then end\n";
}

ReadCommandLine readGameCommandLine(const std::vector<std::string>& args, std::span<const OptionSpec> settings_options) {
  // The caller's span is read-only, so the options are copied before --write-settings is added.
  std::vector<OptionSpec> options(settings_options.begin(), settings_options.end());
  options.push_back(kWriteSettingsOption);
  ReadCommandLine line = readCommandLine(args, options);
  // A problem found by the reader is kept, as it came first. Of several operands only the first is
  // named: "a b" gives unexpected argument "a".
  if (line.problem.empty() && !line.operands.empty()) {
    line.problem = "unexpected argument \"" + line.operands.front() + "\"";
  }
  return line;
}

// Joins fixed text with the program and edition names. The leading std::string makes each
// following + a string concatenation. Folder names come from dataFolderName, so the help agrees
// with the folder used.
std::string gameHelp(std::string_view program, const Edition& edition) {
  return std::string(edition.title) + ": the word-guessing game with a prize wheel.\n\n" +
      "usage: " + std::string(program) + " [--speak] [--letter-seconds N|off] [--volume N] [OPTION...]\n" +
      "       " + std::string(program) + " --help | --version\n\n" +
      "  --speak             spoken play: the game says what it shows (Ctrl+R repeats,\n"
      "                      Ctrl+B reads the board, Ctrl+U the used letters, Ctrl+M the\n"
      "                      money, Ctrl+S switches speech off and on)\n"
      "  --letter-seconds N  the letter prompt's time limit, 5 to 120 seconds, or off\n"
      "                      (default 15)\n"
      "  --volume N          the tones' level, 0 to 100 (default 100)\n" +
      moreSettingsHelp() +
      "The same settings, as \"speak = on\", \"letter-seconds = 30\", \"volume = 50 # quiet\",\n"
      "can be kept in $XDG_CONFIG_HOME/" + std::string(program) + "/settings (~/.config/" + std::string(program) +
      "/settings\nby default); the command line wins.\n\n" +
      "The game plays in the folder it starts in when that folder holds " + edition.puzzleFileName +
      ";\notherwise, when installed, in the data folder $XDG_DATA_HOME/" + dataFolderName(edition) +
      "\n(~/.local/share/" + dataFolderName(edition) + " by default), which is made and given the bundled\n" +
      "puzzles on first use and never overwritten. The top ten is kept there in CHAMP.DAT.\n"
      "Answer Y when asked \"Do you want to edit the puzzles ?\" to add, find, edit or\n"
      "delete puzzles. The manual page lists the keys.\n\n"
      "Exit status: 0 the game ended, 1 it could not start (no display, an unsafe data\n"
      "folder) or a file could not be read or written, 2 a bad command line.\n";
}

int answerGameCommandLine(const ReadCommandLine& line, std::string_view program, const Edition& edition) {
  // The help is built on each call, even when the line does not ask for it.
  const std::string help = gameHelp(program, edition);
  return answerCommandLine(line, {program, edition.title, help});
}

int enterGameFolder(std::string_view program, const Edition& edition) {
  // -1 means go on, as in answerGameCommandLine; 1 is an exit status, and enterDataFolder has by
  // then written its message to stderr.
  return enterDataFolder(program, edition, stderr) ? -1 : 1;
}

}  // namespace sw

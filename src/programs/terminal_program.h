/*
 * Takes a terminal game from its arguments to its exit status, in an order that puts off each
 * costly step. The arguments are read and checked first, so help, a bad option or a request to
 * write a settings file returns before a data folder is entered or the terminal is taken. Then
 * come the folder, the settings and the locale, and last the backend, voice and display, which
 * live only inside the try block. Failures there become a line on stderr and status 1.
 */
#pragma once
// SPDX-License-Identifier: MIT
// The entry logic the two terminal programs share: the terminal, the console layer of the
// edition's screen, and one run of the game in the folder to play in, with the player's
// settings (the window program's own file and options).

#include <clocale>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "console/display.h"
#include "console/speech/voice_sink.h"
#include "console/terminal/terminal_backend.h"
#ifdef SW_TERMINAL_SOUND
#include "console/sdl_audio/sdl_speech_out.h"
#include "console/sdl_audio/sound_device.h"
#include "console/terminal/terminal_sound_loader.h"
#endif
#include "edition/edition.h"
#include "programs/common/file_size_signal.h"
#include "programs/launch/command_line.h"
#include "programs/launch/data_folder.h"
#include "programs/launch/start_game.h"
#include "programs/program_settings.h"
#include "programs/settings/settings.h"

namespace sw {

// Keeps the usage lines aligned: for "spinword-tty" it gives 12 spaces, so after the 7 characters
// of "usage: " and one space the options of each of the first three lines start 20 characters in.
inline std::string spaces(std::string_view text) { return std::string(text.size(), ' '); }

// The terminal's own options beside the settings options: "--palette on|off|auto" and
// "--quadrants on|off|auto".
inline constexpr OptionSpec kPaletteOption{"palette", OptionValue::Required};
inline constexpr OptionSpec kQuadrantsOption{"quadrants", OptionValue::Required};

// Their values from a read command line; false, with `problem` set, on a bad one.
inline bool terminalOptionsOf(const ReadCommandLine& line, TerminalOptions& options, std::string& problem) {
  // An option that was not given returns true and leaves `out` alone, so the default in
  // TerminalOptions stands. The match is exact: "ON" or an empty value is a problem.
  const auto use = [&line, &problem](const OptionSpec& option, TerminalPaletteUse& out) {
    const std::optional<std::string> value = lastValue(line, option.name);
    if (!value) return true;
    if (*value == "on") {
      out = TerminalPaletteUse::On;
    } else if (*value == "off") {
      out = TerminalPaletteUse::Off;
    } else if (*value == "auto") {
      out = TerminalPaletteUse::Auto;
    } else {
      problem = "--" + std::string(option.name) + " takes on, off or auto, not \"" + *value + "\"";
      return false;
    }
    return true;
  };
  // The && stops at the first bad value, so `problem` tells of the palette when both are bad. When
  // only the second is bad, options.palette may already be set, so a caller must not use `options`
  // after false.
  return use(kPaletteOption, options.palette) && use(kQuadrantsOption, options.quarters);
}

// The folder, puzzle file name and row count come from the edition, but the ranges and defaults of
// the settings are written out in the text and have to be changed here by hand when they change
// elsewhere.
inline std::string terminalHelp(std::string_view program, std::string_view settings_program, const Edition& edition) {
  const std::string folder = dataFolderName(edition);
  const std::string settings(settings_program);
  // Neighbouring literals join without a +; a + between two bare literals does not compile, so
  // each + needs a std::string on its left.
  return edition.title + ": the word-guessing game with a prize wheel, in this terminal (also\nover SSH).\n\n" +
      "usage: " + std::string(program) + " [--speak] [--letter-seconds N|off] [--volume N] [OPTION...]\n" +
      "       " + std::string(spaces(program)) + " [--palette on|off|auto]\n" +
      "       " + std::string(spaces(program)) + " [--quadrants on|off|auto]\n" +
      "       " + std::string(program) + " --help | --version\n\n" +
      "  --speak             spoken play: the game says what it shows (Esc R repeats,\n"
      "                      Esc B reads the board, Esc U the used letters, Esc M the\n"
      "                      money, Esc S switches speech off and on)\n"
      "  --letter-seconds N  the letter prompt's time limit, 5 to 120 seconds, or off\n"
      "                      (default 15)\n"
      "  --volume N          the tones' level, 0 to 100 (default 100)\n" +
      "  --palette on|off    set the terminal's own palette to the game's colours (a spin\n"
      "                      then costs a few bytes), or never; by default where the\n"
      "                      terminal answers a question about it\n"
      "  --quadrants on|off  draw the wheel in quarters of cells (quadrant characters)\n"
      "                      or in half cells; by default in quarters where the locale\n"
      "                      is UTF-8 and the terminal's palette is set\n" +
      moreSettingsHelp() +
      "The same settings, as \"speak = on\", \"letter-seconds = 30\", \"volume = 50 # quiet\",\n"
      "are "
      "read from the window game's file, $XDG_CONFIG_HOME/" + settings + "/settings\n(~/.config/" + settings +
      "/settings by default); the command line wins.\n\n" +
      "The game plays in the folder it starts in when that folder holds " + edition.puzzleFileName +
      ";\notherwise, when installed, in the data folder $XDG_DATA_HOME/" + folder + "\n(~/.local/share/" + folder +
      " by default), the same as the window's. The top ten is kept there in\nCHAMP.DAT.\n\n" +
      "The terminal must be at least 80 columns by " + std::to_string(edition.screen.textRows) +
      " rows; a smaller one pauses the game\n"
      "until it is made larger. Colours are 24-bit where the terminal says it takes them\n"
      "(COLORTERM=truecolor), else 256, 16 or 8 colours as its terminfo entry says.\n"
      "\n"
      "Keys: letters, digits, Enter, Backspace, Esc, the arrows and F1 to F10. Many\n"
      "terminals keep F1 (help) or F10 (menu) for themselves: Esc followed within one\n"
      "second by a digit 1 to 9 is F1 to F9, and Esc then 0 is F10 (Esc 1 spins the wheel,\n"
      "Esc 5 ends the game). Esc then R, B, U, M or S is a reading key of spoken play (as\n"
      "above), never a key to the game. Any other Esc is an Esc.\n"
      "Ctrl+C ends the program at once, leaving the files as they were last written.\n\n"
      "Exit status: 0 the game ended, 1 it could not start (no terminal, an unsafe data\n"
      "folder) or a file could not be read or written, 2 a bad command line.\n";
}

// `settings_program` names the settings file: the window program's.
inline int runTerminalProgram(std::string_view program, std::string_view settings_program, const Edition& edition,
                              int argc, char** argv) {
  // Comes before anything that can write a file, writeSettings included; the terminal programs'
  // main functions leave this call to us.
  ignoreFileSizeSignal();
  // An owned copy, since a string_view need not end in a null and the handlers below print it
  // through c_str(). It stands outside the try block so that they can reach it.
  const std::string name(program);
  const std::string help = terminalHelp(program, settings_program, edition);
  std::vector<OptionSpec> options_read(settingsOptions().begin(), settingsOptions().end());
  options_read.push_back(kPaletteOption);
  options_read.push_back(kQuadrantsOption);
  const ReadCommandLine line = readGameCommandLine(argumentsOf(argc, argv), options_read);
  // Zero is a finished answer too, so only a negative status means carry on.
  if (const int status = answerCommandLine(line, {program, edition.title, help}); status >= 0) return status;
  TerminalOptions options;
  // Checked before the settings file is written, so a bad --palette beside that request writes
  // nothing.
  if (std::string problem; !terminalOptionsOf(line, options, problem)) return usageError(program, problem);
  if (given(line, kWriteSettingsOption.name)) return writeSettings(program, settings_program, line);
  if (!enterDataFolder(program, edition, stderr)) return 1;
  const Settings settings = loadSettings(program, line, settings_program);
  // A C++ program starts in the "C" locale. The environment's must be in force before the backend
  // is made, as the choice of quadrant characters depends on UTF-8.
  std::setlocale(LC_ALL, "");
  try {
    // Declared first and so destroyed last, after the display that uses it. An exception unwinds
    // it before a handler prints.
    TerminalBackend backend(program, options);
    // eSpeak NG plays through the sound card when there is one; the voice's warning line is
    // held with the other messages until the terminal is given back.
#ifdef SW_TERMINAL_SOUND
    SdlSpeechOut speech_out;
    // The second question is asked only when the first says yes. The voice gets a pointer to
    // speech_out, which therefore has to be declared before it.
    SoundOut* const voice_out = soundDevicePlausible() && soundDeviceExists() ? &speech_out : nullptr;
#else
    SoundOut* const voice_out = nullptr;
#endif
    VoiceSink voice(name, serviceOrEspeak(name, voice_out));
    Display display(edition.screen, backend);
    return playWithSettings(settings, backend, display, &voice, edition);
  } catch (const NoTerminal& failure) {
    std::fprintf(stderr, "%s\n", failure.message.c_str());
    return 1;
  } catch (const std::exception& failure) {
    // The terminal was given back on the way here.
    std::fprintf(stderr, "%s: stopped by an internal error: %s\n", name.c_str(), failure.what());
    return 1;
  } catch (...) {
    // Catches what is not a std::exception. Uncaught, it would end in std::terminate, where
    // unwinding is not guaranteed and the terminal might not be given back.
    std::fprintf(stderr, "%s: stopped by an internal error\n", name.c_str());
    return 1;
  }
}

}  // namespace sw

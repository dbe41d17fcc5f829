// SPDX-License-Identifier: MIT
// SPINWORD or TURNWORD in a web page (the build chooses): the game in the page's storage
// folder, which is given the bundled puzzles on first use and never overwritten afterwards.
// The page calls sw_web_import and sw_web_export for its puzzle buttons. The player's
// settings come from the page's storage as the window's settings options on the command line.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "console/display.h"
#include "console/web/web_backend.h"
#include "console/web/web_speech.h"
#include "edition/edition.h"
#include "files/puzzle_text.h"
#include "game/game.h"
#include "programs/settings/settings.h"

namespace {

// Where the page's storage is mounted, and the bundled puzzles in their text form (the page
// fetches them there when the storage has no puzzle file).
const std::filesystem::path kStorage = "/data";
const std::filesystem::path kBundledPuzzles = "/bundle/puzzles.txt";

const sw::Edition& webEdition() {
#if defined(SW_WEB_TURNWORD)
  return sw::turnwordEdition();
#else
  return sw::spinwordEdition();
#endif
}

std::filesystem::path puzzlePath() { return kStorage / webEdition().puzzleFileName; }

// The page's `?time=` value, handed over as `--time SECONDS`.
std::optional<double> fixedStart(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) != "--time") continue;
    char* end = nullptr;
    const double value = std::strtod(argv[i + 1], &end);
    if (end != argv[i + 1] && *end == '\0' && value >= 0 && value < 86400) return value;
  }
  return std::nullopt;
}

EM_JS(void, sw_page_ended, (int status, const char* message), {
  SwPage.ended(status, UTF8ToString(message));
});

EM_JS(void, sw_page_settings_problem, (const char* message), {
  SwPage.settingsProblem(UTF8ToString(message));
});

EM_JS(void, sw_page_storage_changed, (), { SwPage.storageChanged(); });

// The settings the page keeps, handed over as `--NAME=VALUE` (speak, letter-seconds, volume,
// reduce-flashing, computer-players, computer-level, remember-puzzles), read as the settings
// file is; a value the game does not take is told on the page and the default is used.
sw::Settings pageSettings(int argc, char** argv) {
  sw::Settings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const std::size_t equals = arg.find('=');
    if (!arg.starts_with("--") || equals == std::string_view::npos) continue;
    if (!sw::applySetting(settings, arg.substr(2, equals - 2), arg.substr(equals + 1)).empty())
      sw_page_settings_problem(std::string(arg.substr(2)).c_str());
  }
  return settings;
}

std::string g_report;  // the last answer of sw_web_import / sw_web_export

}  // namespace

extern "C" {

// Checks the text form in `text_path` as the puzzle tool does and, when every line is good,
// makes it the page's puzzle file. Returns the status digit followed by the tool's messages.
EMSCRIPTEN_KEEPALIVE const char* sw_web_import(const char* text_path) {
  std::ostringstream err;
  const sw::ToolStatus status = sw::importPuzzles(text_path, puzzlePath(), err);
  g_report = std::to_string(static_cast<int>(status)) + err.str();
  return g_report.c_str();
}

// Writes the page's puzzle file in its text form to `text_path`; the same answer.
EMSCRIPTEN_KEEPALIVE const char* sw_web_export(const char* text_path) {
  std::ostringstream err;
  const sw::ToolStatus status = sw::exportPuzzles(puzzlePath(), text_path, err);
  g_report = std::to_string(static_cast<int>(status)) + err.str();
  return g_report.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
  const sw::Edition& edition = webEdition();
  const sw::Settings settings = pageSettings(argc, argv);
  std::string message;
  int status = 1;
  // The library starts with a mask that gives new files no permissions at all; a file the
  // game makes should be readable and writable as on any system.
  ::umask(022);
  try {
    std::error_code ec;
    if (!std::filesystem::exists(puzzlePath(), ec)) {
      std::ostringstream err;
      if (sw::importPuzzles(kBundledPuzzles, puzzlePath(), err) != sw::ToolStatus::Ok) message = err.str();
      sw_page_storage_changed();
    }
    EM_ASM(performance.mark('sw-puzzles'));  // for bench/web_first_picture.mjs
    sw::WebBackend backend(fixedStart(argc, argv));
    backend.setVolume(settings.volumePercent);
    sw::Display display(edition.screen, backend);
    display.setSpeech(&sw::webSpeechSink(), settings.speak);
    sw::Game game(display, edition, kStorage);
    game.setLetterLimit(settings.letterLimit);
    game.setComputerSeats(settings.computers);
    game.setRememberPuzzles(settings.rememberPuzzles);
    game.setReduceFlashing(settings.reduceFlashing);
    status = game.runSession();
    backend.presentNow();
  } catch (const std::exception& failure) {
    message = failure.what();
  } catch (...) {
    message = "the game stopped on an unexpected error";
  }
  sw_page_ended(status, message.c_str());
  return status;
}

// SPDX-License-Identifier: MIT
#include "programs/harness/driver_session.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/screen_shape.h"
#include "console/headless/decimal_text.h"

namespace sw {

namespace {

// A command that cannot be carried out; its message follows "err ".
struct CommandError {
  // Holds neither the prefix nor a line break; execute adds both.
  std::string message;
};

// Parses into a long long and checks the range before narrowing, so for a std::uint8_t with limits
// 0 and 255 the word "256" is refused instead of wrapping to 0. The limits are inclusive.
template <typename Int>
Int wholeArgument(std::string_view word, Int low, Int high, std::string_view what) {
  long long value = 0;
  const char* end = word.data() + word.size();
  const auto result = std::from_chars(word.data(), end, value);
  // from_chars stops at the first character that does not fit, so "12x" parses as 12 and only the
  // end check refuses it. On an empty or overflowing word value stays 0, which may lie in range,
  // so the error code has to be tested too.
  if (result.ec != std::errc{} || result.ptr != end || value < low || value > high) {
    throw CommandError{std::string(what) + " must be a whole number from " +
                       std::to_string(low) + " to " + std::to_string(high) + ", not \"" +
                       std::string(word) + "\""};
  }
  return static_cast<Int>(value);
}

// Handlers call this before they index args, which is what makes r.args[0] and r.args[1] valid
// there.
void expectArguments(const std::vector<std::string_view>& args, std::size_t count,
                     std::string_view usage) {
  if (args.size() != count) throw CommandError{"usage: " + std::string(usage)};
}

// The number of characters of UTF-8 text (bytes that do not continue a character).
std::size_t characterCount(std::string_view utf8) {
  std::size_t n = 0;
  // Continuation bytes have 10 as their top two bits. For "é", the bytes C3 A9, the mask gives C0
  // and 80, so one character is counted.
  for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

}  // namespace

// The options are handed to the harness here, before the first command can run the game.
DriverSession::DriverSession(EditionId edition, std::filesystem::path dir,
                             double start_time_of_day, const DriverOptions& options)
    : harness_(edition, std::move(dir), start_time_of_day) {
  harness_.setSpeak(options.speak);
  harness_.setLetterLimit(options.letterLimit);
  harness_.setComputerSeats(options.computers);
  harness_.setRememberPuzzles(options.rememberPuzzles);
}

// A last line without a line break is still carried out. At the end of input the quit goes through
// execute like a typed one, so the output gets one more "ok".
void DriverSession::serve(std::istream& in, std::ostream& out) {
  std::string line;
  while (std::getline(in, line)) {
    if (!execute(line, out)) return;
  }
  // The end of input is a quit.
  execute("quit", out);
}

// Turns one line into one answer: the handler's output, then "ok", or "err" with the message when
// a CommandError is thrown. An error leaves go_on true, so the session outlives bad commands.
// Exceptions of other types are not caught here.
bool DriverSession::execute(std::string_view line, std::ostream& out) {
  // getline removes only the line feed, so input with CR LF endings would otherwise leave a
  // carriage return on the last word.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // Splits at the first blank alone: "text  A" gives the command "text" and the rest " A", with
  // its second blank kept. Without a blank the whole line is the command and the rest is empty.
  const std::size_t blank = line.find(' ');
  const std::string_view command = line.substr(0, blank);
  const std::string_view rest = blank == std::string_view::npos ? "" : line.substr(blank + 1);
  bool go_on = true;
  try {
    // Once busy, the game may still be running, so the other commands are refused before they
    // reach the harness. quit stays open as the way to end.
    if (busy_ && command != "quit") {
      throw CommandError{"the game is stopped: it did not become idle in time"};
    }
    go_on = dispatch(command, rest, out);
    // Reached only when the handler has returned, so a thrown error never gets an "ok" as well.
    out << "ok\n";
  } catch (const CommandError& e) {
    out << "err " << e.message << "\n";
  }
  // Flushed after each answer, so that a script on a pipe can wait for it before sending its next
  // command.
  out.flush();
  return go_on;
}

void DriverSession::answerRun(const RunResult& result, std::ostream& out) {
  // Nothing sets this back, so one busy result closes the session to everything but quit. The run
  // that found it still prints its result and "ok"; the refusals begin with the next command.
  if (result.kind == RunResult::Kind::Busy) busy_ = true;
  out << result.text() << "\n";
}

// ---- The commands, one handler each ----

void DriverSession::text(const Request& r) {
  // Blanks are part of the text: only the single blank after the command is dropped.
  const std::string bytes = cp437(r.rest);
  // The check relies on code page 437 using one byte a character: differing counts mean that some
  // character was not converted. It comes before the harness is called, so a refused text is not
  // queued in part.
  if (bytes.size() != characterCount(r.rest)) {
    throw CommandError{"text: a character is not in code page 437 (nothing was queued)"};
  }
  // Passes on the UTF-8 text as typed; the converted bytes serve the check alone.
  harness_.text(r.rest);
}

void DriverSession::key(const Request& r) {
  // The words are used just to see whether any name was given. The harness takes the rest of the
  // line whole and reports a bad name through error.
  if (r.args.empty()) throw CommandError{"usage: key NAME..."};
  std::string error;
  if (!harness_.key(r.rest, &error)) throw CommandError{error + " (nothing was queued)"};
}

void DriverSession::run(const Request& r) {
  expectArguments(r.args, 0, "run");
  answerRun(harness_.run(), r.out);
}

void DriverSession::advance(const Request& r) {
  expectArguments(r.args, 1, "advance SECONDS");
  double seconds = 0;
  const char* end = r.args[0].data() + r.args[0].size();
  const auto result = std::from_chars(r.args[0].data(), end, seconds);
  // A day at most: the clock wraps at midnight, and a longer wait would only keep the game
  // polling until the session is given up as busy.
  constexpr double kLongestAdvanceSeconds = 86400;
  // The upper limit itself is allowed, unlike the driver's --time, which must stay below 86400:
  // this is a length of time, not a time of day. The finite check is needed for "nan", which both
  // comparisons would let through.
  if (result.ec != std::errc{} || result.ptr != end || !std::isfinite(seconds) || seconds < 0 ||
      seconds > kLongestAdvanceSeconds) {
    throw CommandError{"advance: SECONDS must be a decimal number from 0 to 86400, not \"" +
                       std::string(r.args[0]) + "\""};
  }
  answerRun(harness_.advance(seconds), r.out);
}

void DriverSession::screen(const Request& r) {
  if (r.args.size() > 1) throw CommandError{"usage: screen [PAGE]"};
  // Stays empty when no PAGE is given, and this is the one form that works in text mode.
  std::optional<int> page;
  if (r.args.size() == 1) {
    const Display& d = harness_.display();
    if (d.mode() != Mode::Graphics) throw CommandError{"screen: the text screen has no pages"};
    // Pages count from 0, so a shape with 2 pages accepts 0 and 1.
    page = wholeArgument<int>(r.args[0], 0, d.shape().pages - 1, "screen: PAGE");
  }
  r.out << harness_.screenHeader() << "\n";
  for (const std::string& l : harness_.lines(page)) r.out << l << "\n";
}

void DriverSession::attrs(const Request& r) {
  expectArguments(r.args, 0, "attrs");
  for (const std::string& l : harness_.attrs()) r.out << l << "\n";
}

void DriverSession::pixel(const Request& r) {
  expectArguments(r.args, 2, "pixel X Y");
  const Display& d = harness_.display();
  const bool graphics = d.mode() == Mode::Graphics;
  // The text screen is pictured at its native size from its cells.
  const int width_px = graphics ? d.shown().widthPx : kTextModeCols * kTextModeCellW;
  const int height_px = graphics ? d.shown().heightPx : kTextModeRows * kTextModeCellH;
  // Coordinates count from 0 and the limit follows the current mode, so a picture 320 pixels wide
  // takes X from 0 to 319. Both are checked before the harness looks up the pixel.
  const int x = wholeArgument<int>(r.args[0], 0, width_px - 1, "pixel: X");
  const int y = wholeArgument<int>(r.args[1], 0, height_px - 1, "pixel: Y");
  const Rgb colour = harness_.pixelColour(x, y);
  // Answers with the attribute first, then red, green and blue; the conversions to int make the
  // stream write the channels as decimal numbers.
  r.out << harness_.pixelAttr(x, y) << " " << int{colour.r} << " " << int{colour.g} << " "
        << int{colour.b} << "\n";
}

void DriverSession::png(const Request& r) {
  // Uses the rest of the line instead of its words, so a file name may contain blanks.
  if (r.rest.empty()) throw CommandError{"usage: png FILE"};
  std::string error;
  if (!harness_.png(std::filesystem::path(std::string(r.rest)), &error)) throw CommandError{error};
}

void DriverSession::sounds(const Request& r) {
  expectArguments(r.args, 0, "sounds");
  for (const std::string& s : harness_.sounds()) r.out << s << "\n";
}

void DriverSession::speech(const Request& r) {
  expectArguments(r.args, 0, "speech");
  for (const std::string& s : harness_.speech()) r.out << s << "\n";
}

// The reading keys of spoken play, as the window gives them with Ctrl+R, B, U and M.
void DriverSession::read(const Request& r) {
  // A new reading needs its name here and in the two messages below, which list the names by hand.
  static constexpr std::pair<std::string_view, SpeechRequest> kReadings[] = {
      {"repeat", SpeechRequest::Repeat},
      {"board", SpeechRequest::Board},
      {"used", SpeechRequest::UsedLetters},
      {"money", SpeechRequest::Money},
  };
  expectArguments(r.args, 1, "read repeat|board|used|money");
  for (const auto& [name, request] : kReadings) {
    if (r.args[0] != name) continue;
    harness_.requestSpeech(request);
    return;
  }
  throw CommandError{"read: not a reading: \"" + std::string(r.args[0]) + "\" (repeat, board, used or money)"};
}

void DriverSession::palettes(const Request& r) {
  expectArguments(r.args, 0, "palettes");
  // Joins the sets with single blanks, so 1, 2 and 3 give "1 2 3". With no sets an empty line is
  // still written before "ok".
  std::string line;
  for (const int set : harness_.palettes()) {
    if (!line.empty()) line += ' ';
    line += std::to_string(set);
  }
  r.out << line << "\n";
}

void DriverSession::state(const Request& r) {
  expectArguments(r.args, 0, "state");
  r.out << harness_.stateJson() << "\n";
}

void DriverSession::locks(const Request& r) {
  expectArguments(r.args, 1, "locks N");
  // The type is named so that the parsed number arrives as the byte the range 0 to 255 describes.
  harness_.locks(wholeArgument<std::uint8_t>(r.args[0], 0, 255, "locks: N"));
}

void DriverSession::time(const Request& r) {
  expectArguments(r.args, 0, "time");
  r.out << decimalText(harness_.time()) << "\n";
}

// Only sets the flag: dispatch then returns false, and serve stops after the "ok" is written.
// Arguments are not checked, so "quit now" ends the session too.
void DriverSession::quit(const Request&) { quitting_ = true; }

// Looks the command up by exact, case-sensitive match. The Request is a temporary whose rest views
// the caller's line, so a handler must not keep it after returning.
bool DriverSession::dispatch(std::string_view command, std::string_view rest, std::ostream& out) {
  static constexpr std::pair<std::string_view, Handler> kCommands[] = {
      {"text", &DriverSession::text},       {"key", &DriverSession::key},
      {"run", &DriverSession::run},         {"advance", &DriverSession::advance},
      {"screen", &DriverSession::screen},   {"attrs", &DriverSession::attrs},
      {"pixel", &DriverSession::pixel},     {"png", &DriverSession::png},
      {"sounds", &DriverSession::sounds},   {"palettes", &DriverSession::palettes},
      {"speech", &DriverSession::speech},   {"read", &DriverSession::read},
      {"state", &DriverSession::state},
      {"locks", &DriverSession::locks},     {"time", &DriverSession::time},
      {"quit", &DriverSession::quit},
  };
  // Also met by a line that starts with a blank, since the command word is then empty. Like other
  // errors it leaves the session going.
  if (command.empty()) throw CommandError{"empty command"};
  for (const auto& [name, handler] : kCommands) {
    if (name != command) continue;
    (this->*handler)(Request{rest, splitWords(rest), out});
    // True after every handler but quit, the one place that sets the flag.
    return !quitting_;
  }
  throw CommandError{"unknown command: " + std::string(command)};
}

}  // namespace sw

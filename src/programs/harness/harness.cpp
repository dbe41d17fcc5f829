// SPDX-License-Identifier: MIT
#include "programs/harness/harness.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <utility>

#include "console/cp437.h"
#include "console/keys.h"
#include "console/png_writer.h"
#include "programs/harness/state_json.h"
#include "text/blanks.h"

namespace sw {

namespace {

// Real time a run may take before the game counts as stuck.
constexpr double kBusyTimeoutSeconds = 10;
// Real time a stopped game gets to reach its next waiting point and end.
constexpr double kStopGraceSeconds = 2;

// One entry of the table that namedKey() searches: the name as typed, and the key code that
// pressKey() takes.
struct NamedKey {
  std::string_view name;
  std::string key;
};

// Built on the first call and then kept for the life of the program, so the reference handed out
// stays valid.
const std::vector<NamedKey>& keyNames() {
  static const std::vector<NamedKey> names = {
      {"F1", extendedKey(scan::F1)},     {"F2", extendedKey(scan::F2)},
      {"F3", extendedKey(scan::F3)},     {"F4", extendedKey(scan::F4)},
      {"F5", extendedKey(scan::F5)},     {"F6", extendedKey(scan::F6)},
      {"F7", extendedKey(scan::F7)},     {"F8", extendedKey(scan::F8)},
      {"F9", extendedKey(scan::F9)},     {"F10", extendedKey(scan::F10)},
      {"Up", extendedKey(scan::Up)},     {"Down", extendedKey(scan::Down)},
      {"Left", extendedKey(scan::Left)}, {"Right", extendedKey(scan::Right)},
      {"Home", extendedKey(scan::Home)}, {"End", extendedKey(scan::End)},
      {"PgUp", extendedKey(scan::PgUp)}, {"PgDn", extendedKey(scan::PgDn)},
      {"Ins", extendedKey(scan::Ins)},   {"Del", extendedKey(scan::Del)},
      {"Enter", ordinaryKey(13)},        {"Backspace", ordinaryKey(8)},
      {"Esc", ordinaryKey(27)},          {"Tab", ordinaryKey(9)},
      {"Space", ordinaryKey(32)},
  };
  return names;
}

// A whole decimal number 0 to 255, nothing else.
std::optional<std::uint8_t> byteValue(std::string_view text) {
  unsigned value = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  // from_chars takes no sign and no leading blank, and it stops at the first character that is no
  // digit. The check that it reached the end therefore refuses "6x", and the range check refuses
  // "256"; a number too large for `value` comes back in `ec`.
  if (text.empty() || result.ec != std::errc{} || result.ptr != end || value > 255) {
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(value);
}

}  // namespace

// The views point into `text`, so they are valid only as long as its characters are. For " F1
// Enter" the words are the ranges 1 to 3 and 5 to 10.
std::vector<std::string_view> splitWords(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isBlank(text[i])) ++i;
    std::size_t j = i;
    while (j < text.size() && !isBlank(text[j])) ++j;
    // After trailing blanks `i` stands at the end and `j` equals it, so no empty word is added.
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}


// Names must match exactly, capitals included. The table is tried first, then the two number
// forms: "#65" gives ordinaryKey(65) and "0,59" gives extendedKey(59). A number that byteValue()
// refuses, as in "#300", falls through to nothing.
std::optional<std::string> namedKey(std::string_view name) {
  for (const NamedKey& k : keyNames()) {
    if (k.name == name) return k.key;
  }
  if (name.size() > 1 && name[0] == '#') {
    if (const auto code = byteValue(name.substr(1))) return ordinaryKey(*code);
  }
  if (name.size() > 2 && name.substr(0, 2) == "0,") {
    if (const auto code = byteValue(name.substr(2))) return extendedKey(*code);
  }
  return std::nullopt;
}

std::string RunResult::text() const {
  switch (kind) {
    case Kind::Idle: return "idle";
    case Kind::Exited: return "exited " + std::to_string(status);
    case Kind::Busy: return "busy";
  }
  // Reached only if `kind` holds none of the enumerators; it keeps the function from ending
  // without a value.
  return "busy";
}

Harness::Harness(EditionId edition_id, std::filesystem::path dir, double start_time_of_day)
    : Harness(edition(edition_id), std::move(dir), start_time_of_day) {}

// Each object is built on the one before it: the back end holds the handshake's side, the display
// draws on the back end, the game on the display. Members are initialised in the order the class
// declares them, so that order must stay the same as this one.
Harness::Harness(const Edition& edition_record, std::filesystem::path dir, double start_time_of_day)
    : handshake_(std::make_unique<Handshake>()),
      backend_(std::make_unique<HeadlessBackend>(start_time_of_day, *handshake_)),
      display_(std::make_unique<Display>(edition_record.screen, *backend_)),
      game_(std::make_unique<Game>(*display_, edition_record, std::move(dir))) {}

// A thread that was never started or was already joined leaves nothing to wait for. Otherwise the
// game is asked to stop and gets one more resume, since a game waiting in the handshake cannot
// reach its end until it is let run.
Harness::~Harness() {
  if (!thread_.joinable()) return;
  handshake_->stop();
  if (handshake_->resume(0, kStopGraceSeconds) == Handshake::Outcome::Ended) {
    thread_.join();
    return;
  }
  // The game is stuck where no waiting point comes: it still uses these, so they are left
  // to it rather than destroyed under it.
  thread_.detach();
  (void)handshake_.release();
  (void)backend_.release();
  (void)display_.release();
  (void)game_.release();
  (void)speech_.release();
}

// One key press for each code page 437 byte. The cast keeps codes above 127 in the range 128 to
// 255 where plain char is signed.
void Harness::text(std::string_view utf8) {
  for (const char c : cp437(utf8)) pressKey(ordinaryKey(static_cast<std::uint8_t>(c)));
}

// Every name is looked up before the first key is pressed, so a bad name anywhere in the list
// leaves the key queue as it was.
bool Harness::key(std::string_view names, std::string* error) {
  std::vector<std::string> keys;
  for (const std::string_view name : splitWords(names)) {
    auto k = namedKey(name);
    if (!k) {
      if (error != nullptr) *error = "unknown key name: " + std::string(name);
      return false;
    }
    keys.push_back(std::move(*k));
  }
  for (const std::string& k : keys) pressKey(k);
  return true;
}

void Harness::pressKey(const std::string& key) {
  if (busy_) return;  // the game may still be running: its keyboard is not ours to touch
  display_->pressKey(key);
}

void Harness::locks(std::uint8_t byte) {
  if (busy_) return;
  display_->setKeyLocks(byte);
}

// Messages are added here while another thread may be in take(), so both hold the mutex.
void SpeechRecord::say(SpeechKind /*kind*/, const std::string& utf8) {
  const std::lock_guard lock(mutex_);
  said_.push_back(utf8);
}

// The swap hands over the collected messages and leaves the record empty in one locked step, so a
// message is neither lost nor returned twice.
std::vector<std::string> SpeechRecord::take() {
  const std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  out.swap(said_);
  return out;
}

// Like the other settings, this is silently ignored once the first run has started the game's
// thread. The display gets a plain pointer; the harness keeps ownership of the record, which is
// why the destructor leaves `speech_` to a stuck game as well.
void Harness::setSpeak(bool on) {
  if (started_) return;
  display_->setSpeech(on ? speech_.get() : nullptr, on);
}

void Harness::setLetterLimit(LetterLimit limit) {
  if (!started_) game_->setLetterLimit(limit);
}

void Harness::setComputerSeats(ComputerSeats seats) {
  if (!started_) game_->setComputerSeats(std::move(seats));
}

void Harness::setRememberPuzzles(bool on) {
  if (!started_) game_->setRememberPuzzles(on);
}

void Harness::setReduceFlashing(bool on) {
  if (!started_) game_->setReduceFlashing(on);
}

// Needs no busy check, unlike sounds(): the record has a lock of its own.
std::vector<std::string> Harness::speech() { return speech_->take(); }

void Harness::requestSpeech(SpeechRequest request) {
  if (busy_ || ended()) return;  // only a game waiting at an idle point is ours to touch
  // Queued behind the keys pressed before it, as a window's reading key is; the game runs to
  // its next idle point, answering it at the first step boundary.
  display_->pressSpeechKey(request);
  // The result can be dropped because resume() keeps what matters: a busy game stays marked in
  // `busy_`, and an ended one shows in ended(). Before the first run the request just stays
  // queued.
  if (started_) (void)resume(0);
}

RunResult Harness::run() { return resume(0); }

RunResult Harness::advance(double seconds) { return resume(seconds); }

// resume() joins the thread when the game ends, so a started game without a joinable thread is
// over. A busy game is excluded because its thread may have been joined too, after the stop.
bool Harness::ended() const { return started_ && !busy_ && !thread_.joinable(); }

// Common path of run(), advance() and requestSpeech(). The first call starts the thread; each call
// then lets the game go on through the handshake and turns the outcome into a RunResult.
RunResult Harness::resume(double advance_seconds) {
  // Must come before the check for an ended game: a game that timed out and was then stopped has
  // no joinable thread either, and would otherwise be reported as Exited.
  if (busy_) return {RunResult::Kind::Busy, 0};
  // Further runs after the end keep giving the same exit status.
  if (started_ && !thread_.joinable()) return {RunResult::Kind::Exited, exit_status_};
  if (!started_) {
    started_ = true;
    thread_ = std::thread([this] {
      // Stays 1 unless runSession() returns, so each of the exceptions caught below ends with
      // status 1. None may leave the lambda, since that would terminate the whole program.
      int status = 1;
      try {
        handshake_->checkpoint();  // waits for the first run
        status = game_->runSession();
      } catch (const GameStopped&) {
        status = 1;
      } catch (const DrawError& e) {
        std::fprintf(stderr, "%s: a drawing string is out of the language (%s): %s\n",
                     game_->edition().name.c_str(), e.message.c_str(),
                     e.commands.c_str());
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", game_->edition().name.c_str(), e.what());
      } catch (...) {
        std::fprintf(stderr, "%s: an unexpected error\n", game_->edition().name.c_str());
      }
      // Stored before gameEnded() tells the driving side, which reads it after joining the thread.
      exit_status_ = status;
      handshake_->gameEnded();
    });
  }
  busy_time_ = backend_->now();  // the game waits: the clock is ours to read
  switch (handshake_->resume(advance_seconds, kBusyTimeoutSeconds)) {
    case Handshake::Outcome::Idle: return {RunResult::Kind::Idle, 0};
    case Handshake::Outcome::Ended:
      thread_.join();
      return {RunResult::Kind::Exited, exit_status_};
    case Handshake::Outcome::Busy: break;
  }
  // Nothing sets this back: from here on keys, lock changes and further runs are refused for this
  // harness.
  busy_ = true;
  handshake_->stop();
  // A game stuck past the timeout gets 2 more seconds to end. If it does not, the thread stays
  // joinable and the destructor tries once more before detaching it.
  if (handshake_->resume(0, kStopGraceSeconds) == Handshake::Outcome::Ended) thread_.join();
  return {RunResult::Kind::Busy, 0};
}

// ---- Looking ----

std::vector<std::string> Harness::lines(std::optional<int> page) const {
  const Display& d = *display_;
  // A page number is valid only in graphics mode; in text mode even page 0 gives no lines rather
  // than the shown screen.
  if (page && (d.mode() != Mode::Graphics || *page < 0 || *page >= d.shape().pages)) return {};
  const Page& p = page ? d.page(*page) : d.shown();
  std::vector<std::string> out;
  for (int r = 1; r <= p.rows; ++r) {
    std::string bytes;
    for (int c = 1; c <= p.cols; ++c) {
      const Cell& cell = p.cell(r, c);
      // Unprinted cells and code 0 become blanks, so each line has one character for each column
      // before the conversion to UTF-8. Afterwards a column is no longer a byte offset.
      bytes += cell.printed && cell.ch != 0 ? static_cast<char>(cell.ch) : ' ';
    }
    out.push_back(utf8FromCp437(bytes));
  }
  return out;
}

std::string Harness::row(int r, std::optional<int> page) const {
  const auto all = lines(page);
  // Also covers a bad page, for which lines() returned nothing.
  if (r < 1 || r > static_cast<int>(all.size())) return {};
  return all[static_cast<std::size_t>(r - 1)];
}

std::string Harness::screenHeader() const {
  const Display& d = *display_;
  const bool graphics = d.mode() == Mode::Graphics;
  const Page& p = d.shown();
  std::string out = graphics ? "mode graphics" : "mode text";
  out += " rows " + std::to_string(p.rows) + " cols " + std::to_string(p.cols);
  out += " cursor " + std::to_string(d.cursorRow()) + " " + std::to_string(d.cursorCol());
  out += std::string(" visible ") + (d.cursorVisible() ? "1" : "0");
  // The text screen has one page.
  out += " page " + std::to_string(graphics ? d.writtenPage() : 0) + " " +
         std::to_string(graphics ? d.shownPage() : 0);
  out += " set " + std::to_string(d.paletteSetInForce());
  return out;
}

// One character per cell: the foreground attribute as a hex digit, 12 giving 'c', or '.' where
// nothing was printed. This tells a printed blank from an untouched cell, which lines() does not.
std::vector<std::string> Harness::attrs() const {
  static constexpr std::string_view kHex = "0123456789abcdef";
  const Page& p = display_->shown();
  std::vector<std::string> out;
  for (int r = 1; r <= p.rows; ++r) {
    std::string line;
    for (int c = 1; c <= p.cols; ++c) {
      const Cell& cell = p.cell(r, c);
      line += cell.printed ? kHex[cell.fg & 0x0f] : '.';
    }
    out.push_back(line);
  }
  return out;
}

int Harness::pixelAttr(int x, int y) const {
  const Display& d = *display_;
  const Page& p = d.shown();
  if (d.mode() == Mode::Graphics) {
    if (x < 0 || y < 0 || x >= p.widthPx || y >= p.heightPx) return -1;
    // Pixels are stored row after row, hence y times the width plus x.
    return p.pixels[static_cast<std::size_t>(y * p.widthPx + x)];
  }
  // The text screen keeps no pixels: the attribute is the one whose colour is shown there.
  std::vector<std::uint8_t> rgb;
  int w = 0, h = 0;
  d.renderRgb(rgb, w, h);
  if (x < 0 || y < 0 || x >= w || y >= h) return -1;
  // Three bytes per pixel: with a width of 640, the point x 5, y 2 is pixel 1285 and starts at
  // byte 3855.
  const std::size_t i = static_cast<std::size_t>(y * w + x) * 3;
  const Rgb shown{rgb[i], rgb[i + 1], rgb[i + 2]};
  // When two palette entries have the same colour, the lower number is returned.
  for (std::size_t a = 0; a < d.palette().size(); ++a) {
    if (d.palette()[a] == shown) return static_cast<int>(a);
  }
  return -1;
}

// In graphics mode the stored attribute is looked up in the palette; in text mode the colour is
// read from the rendered picture. A point outside the screen gives a default Rgb, so use
// pixelAttr() and its -1 to detect that.
Rgb Harness::pixelColour(int x, int y) const {
  const Display& d = *display_;
  if (d.mode() == Mode::Graphics) {
    const int attr = pixelAttr(x, y);
    return attr < 0 ? Rgb{} : d.palette()[static_cast<std::size_t>(attr)];
  }
  std::vector<std::uint8_t> rgb;
  int w = 0, h = 0;
  d.renderRgb(rgb, w, h);
  if (x < 0 || y < 0 || x >= w || y >= h) return {};
  const std::size_t i = static_cast<std::size_t>(y * w + x) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

bool Harness::png(const std::filesystem::path& file, std::string* error) const {
  std::vector<std::uint8_t> rgb;
  int w = 0, h = 0;
  display_->renderRgb(rgb, w, h);
  return writePng(file, rgb, w, h, error);
}

// A busy game may still be running: its sound log and clock are not ours to read.
std::vector<std::string> Harness::sounds() { return busy_ ? std::vector<std::string>{} : backend_->takeSounds(); }

std::vector<int> Harness::palettes() { return busy_ ? std::vector<int>{} : backend_->takePaletteSets(); }

std::string Harness::stateJson() const {
  std::array<std::optional<ComputerLevel>, kMaxPlayers> computers{};
  // Players are numbered from 1 and the array from 0, so player 1's level goes to index 0.
  for (int p = 1; p <= kMaxPlayers; ++p) computers[static_cast<std::size_t>(p - 1)] = game_->computerLevel(p);
  // The `sw::` is needed: inside the class the plain name means this member function, not the free
  // one.
  return sw::stateJson(game_->state(), game_->wheel().position(), display_->keyLocks(), computers);
}

// While the game is busy, this is the clock as resume() read it just before letting the game go.
double Harness::time() const { return busy_ ? busy_time_ : backend_->now(); }

}  // namespace sw

// SPDX-License-Identifier: MIT
// The terminal back end: curses for the terminal's modes and keys, our own output for the
// picture, the sound card through SDL's audio output when there is one.
#include "console/terminal/terminal_backend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "console/display.h"
#include "console/terminal/terminal_keys.h"
#include "console/terminal/terminal_painter.h"
#include "console/terminal/terminal_picture.h"
#include "console/terminal/terminal_rescue.h"

#ifdef SW_TERMINAL_SOUND
#include "console/sdl_audio/sdl_audio.h"
#include "console/sdl_audio/sound_device.h"
#include "console/sound/square_wave.h"
#endif

// Last, and without its macros: curses names many things the game's own code uses.
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace sw {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// The game's clock advances in ticks; waking once a tick lets its timers run while it idles.
const auto kTick = std::chrono::duration_cast<Clock::duration>(Seconds(1.0 / kTicksPerSecond));
// At most this many frames a second: every step of a spin still shows.
const auto kFrameInterval = std::chrono::duration_cast<Clock::duration>(Seconds(1.0 / 30));
constexpr int kGridCols = 80;
// How much longer than its length a sound may take on the sound card before the game stops
// waiting for it.
[[maybe_unused]] constexpr double kStallSeconds = 0.5;

volatile std::sig_atomic_t g_stop = 0;     // SIGINT, SIGTERM, SIGHUP, SIGQUIT
volatile std::sig_atomic_t g_repaint = 0;  // SIGCONT: the terminal was someone else's
volatile std::sig_atomic_t g_suspend = 0;  // SIGTSTP (Ctrl+Z)

extern "C" void onStopSignal(int) { g_stop = 1; }
extern "C" void onContinue(int) { g_repaint = 1; }
extern "C" void onSuspend(int) { g_suspend = 1; }

Clock::duration fromSeconds(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return Clock::duration::zero();
  return std::chrono::duration_cast<Clock::duration>(Seconds(seconds));
}

double monotonicSeconds() { return Seconds(Clock::now().time_since_epoch()).count(); }

// Standard error goes to a hidden file while the terminal shows the game, and is shown once
// the terminal is given back.
class HeldStderr {
 public:
  HeldStderr() {
    std::fflush(stderr);
    file_ = std::tmpfile();
    saved_ = dup(STDERR_FILENO);
    if (file_ == nullptr || saved_ < 0) return;
    dup2(fileno(file_), STDERR_FILENO);
    terminal_rescue::holdStderr(fileno(file_), saved_);
  }
  ~HeldStderr() {
    std::fflush(stderr);
    terminal_rescue::holdStderr(-1, -1);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
    if (file_ == nullptr) return;
    std::rewind(file_);
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0) std::fwrite(buf, 1, n, stderr);
    std::fclose(file_);
  }
  HeldStderr(const HeldStderr&) = delete;
  HeldStderr& operator=(const HeldStderr&) = delete;

 private:
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};


void installSignal(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

}  // namespace

struct TerminalBackend::Impl {
  explicit Impl(std::string_view program_name) : program(program_name) {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
      throw NoTerminal{program + ": standard input and output must be a terminal"};
    }
    // Our handlers first: curses then leaves these signals to us, and a game stopped by one
    // ends at its next waiting point with the terminal given back.
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) installSignal(sig, onStopSignal);
    installSignal(SIGCONT, onContinue);
    installSignal(SIGTSTP, onSuspend);
    // A crash or an escaped exception still gives the terminal back in these modes.
    terminal_rescue::arm(STDOUT_FILENO);
    screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
      terminal_rescue::disarm();
      const char* term = std::getenv("TERM");
      throw NoTerminal{program + ": cannot use the terminal type \"" + (term != nullptr ? term : "") + "\""};
    }
    set_term(screen);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    set_escdelay(25);
    // Keys are read from a pad: reading from it never makes curses redraw its own screen
    // over ours.
    input = newpad(1, 1);
    keypad(input, TRUE);
    nodelay(input, TRUE);
    refresh();  // curses sets the terminal up (its own screen, cleared)
    std::fflush(stdout);
    setLeaveSequence();

    // Curses notes a resize in its SIGWINCH handler; it may only run while we sleep, so
    // none is lost between a look at the keys and the sleep.
    sigset_t winch;
    sigemptyset(&winch);
    sigaddset(&winch, SIGWINCH);
    sigprocmask(SIG_BLOCK, &winch, &sleep_mask);
    sigdelset(&sleep_mask, SIGWINCH);

    const char* colorterm = std::getenv("COLORTERM");
    char rgb_name[] = "RGB";
    char colors_name[] = "colors";
    const int rgb = tigetflag(rgb_name);
    const int colours = tigetnum(colors_name);
    depth = chooseColourDepth(colorterm != nullptr ? colorterm : "", rgb > 0, colours);
    painter = std::make_unique<TerminalPainter>(depth);
    termios modes{};
    if (tcgetattr(STDOUT_FILENO, &modes) == 0) {
      painter->setBareLineFeed((modes.c_oflag & OPOST) == 0 || (modes.c_oflag & ONLCR) == 0);
    }
    readSize();
    held_stderr = std::make_unique<HeldStderr>();
#ifdef SW_TERMINAL_SOUND
    if (soundDeviceExists()) {
      audio = std::make_unique<SdlAudio>(program);
      wave = std::make_unique<SquareWave>(SdlAudio::kSampleRateHz);
    }
#endif
  }

  ~Impl() {
    out.clear();
    painter->finish(out);
    out += "\x1b[H\x1b[2J";
    send();
#ifdef SW_TERMINAL_SOUND
    wave.reset();
    audio.reset();
#endif
    endwin();
    if (input != nullptr) delwin(input);
    delscreen(screen);
    held_stderr.reset();  // the held messages now show in the terminal given back
    terminal_rescue::disarm();
  }

  // What a rescue sends: the default colours, the cursor, the keypad's own mode and the
  // normal screen (curses' sequences for the last two).
  static void setLeaveSequence() {
    std::string leave = "\x1b[0m\x1b[?25h";
    for (const char* name : {"rmkx", "rmcup"}) {
      std::string cap(name);
      const char* value = tigetstr(cap.data());
      if (value != nullptr && value != reinterpret_cast<const char*>(-1)) leave += value;
    }
    terminal_rescue::setLeaveSequence(leave);
  }

  // ---- Terminal size ----
  void readSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      rows = size.ws_row;
      cols = size.ws_col;
    } else {
      rows = LINES;
      cols = COLS;
    }
    painter->setTerminalSize(rows, cols);
    repaint = true;
  }

  int neededRows() const { return display != nullptr ? std::max(display->shape().textRows, kTextModeRows) : kTextModeRows; }
  bool tooSmall() const { return rows < neededRows() || cols < kGridCols; }

  // ---- Output ----
  void send() {
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = ::write(STDOUT_FILENO, out.data() + done, out.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // the terminal went away; the stop signal follows
      done += static_cast<std::size_t>(n);
    }
  }

  TermCursor cursorNow() const {
    TermCursor cursor;
    cursor.row = display->cursorRow() - 1;
    cursor.col = display->cursorCol() - 1;
    cursor.visible = display->mode() == Mode::Text && display->cursorVisible();
    return cursor;
  }

  bool changed() const {
    return repaint || !presented || display->changeCount() != presented_change || cursorNow() != presented_cursor;
  }

  void presentIfDue() {
    const auto now = Clock::now();
    if (!changed() || (presented && now < last_present + kFrameInterval)) return;
    buildPicture(*display, depth, picture);
    out.clear();
    if (repaint) painter->invalidate();
    painter->paint(picture, cursorNow(), out);
    send();
    last_present = now;
    presented = true;
    presented_change = display->changeCount();
    presented_cursor = cursorNow();
    repaint = false;
  }

  Clock::time_point nextWork(Clock::time_point now) const {
    auto next = Clock::time_point::max();
    if (changed()) next = std::max(now, last_present + kFrameInterval);
    if (const auto due = keys.due()) next = std::min(next, now + fromSeconds(*due - monotonicSeconds()));
    return next;
  }

  // ---- Input ----
  // Reads every input that came; keys go to the game unless `deliver` is false.
  void pump(bool deliver = true) {
    if (g_suspend != 0) suspend();
    if (g_repaint != 0) {
      g_repaint = 0;
      repaint = true;
    }
    wint_t value = 0;
    int kind = 0;
    while ((kind = wget_wch(input, &value)) != ERR) {
      if (kind == KEY_CODE_YES && value == KEY_RESIZE) {
        readSize();
        continue;
      }
      made.clear();
      std::optional<SpeechRequest> reading;
      keys.input(kind == KEY_CODE_YES, static_cast<std::uint32_t>(value), monotonicSeconds(), display->keyLocks(), made,
                 &reading);
      if (deliver) {
        for (const std::string& key : made) display->pressKey(key);
        if (reading) display->pressSpeechKey(*reading);
      }
      if (!made.empty()) key_arrived = true;
    }
    made.clear();
    keys.expire(monotonicSeconds(), made);
    if (deliver) {
      for (const std::string& key : made) display->pressKey(key);
    }
    if (!made.empty()) key_arrived = true;
  }

  // Ctrl+Z: the terminal is given back as it was, the program stops until it is continued,
  // then takes the terminal again and repaints it whole.
  void suspend() {
    g_suspend = 0;
    out.clear();
    painter->finish(out);
    send();
    endwin();
    std::signal(SIGTSTP, SIG_DFL);
    std::raise(SIGTSTP);
    installSignal(SIGTSTP, onSuspend);
    refresh();  // curses takes the terminal's modes and screen again
    std::fflush(stdout);
    readSize();
    repaint = true;
  }

  // Sleeps until input, a signal or `until`.
  void sleepUntil(Clock::time_point until) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    timespec span{};
    timespec* timeout = nullptr;
    if (until != Clock::time_point::max()) {
      // Rounded up to a millisecond, so the loop never wakes a moment early.
      auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
      if (left.count() < 0) left = std::chrono::milliseconds(0);
      span.tv_sec = static_cast<time_t>(left.count() / 1000);
      span.tv_nsec = static_cast<long>((left.count() % 1000) * 1000000);
      timeout = &span;
    }
    ppoll(&fd, 1, timeout, &sleep_mask);
  }

  void throwIfStopped() const {
    if (g_stop != 0) throw GameStopped{};
  }

  // While the terminal is smaller than the grid the game stands still on a notice. Returns
  // how long it stood.
  Clock::duration pauseWhileTooSmall() {
    if (display == nullptr || !tooSmall()) return Clock::duration::zero();
    const auto start = Clock::now();
    while (tooSmall()) {
      out.clear();
      painter->paintNotice("Please make the terminal at least 80 x " + std::to_string(neededRows()) + " (it is " +
                               std::to_string(cols) + " x " + std::to_string(rows) + "); the game goes on then.",
                           out);
      send();
      const int shown_rows = rows;
      const int shown_cols = cols;
      while (tooSmall() && rows == shown_rows && cols == shown_cols) {
        throwIfStopped();
        sleepUntil(Clock::time_point::max());
        pump(false);
      }
      throwIfStopped();
    }
    repaint = true;
    const auto stood = Clock::now() - start;
    paused_total += Seconds(stood).count();
    return stood;
  }

  void liveUntil(Clock::time_point deadline, bool until_key) {
    for (;;) {
      pump();
      throwIfStopped();
      deadline += pauseWhileTooSmall();
      if (until_key && display->keyQueued()) return;
      presentIfDue();
      const auto now = Clock::now();
      if (now >= deadline) return;
      sleepUntil(std::min(deadline, nextWork(now)));
    }
  }

  // A sound of `seconds` was made: the game goes on when it counts as over. On the sound
  // card's timeline that is when only the lead is left to play, so the next sound follows
  // without a gap; silent (no device, or the samples dropped), when it would have ended.
  void playFor(double seconds, bool heard) {
    const auto now = Clock::now();
#ifdef SW_TERMINAL_SOUND
    if (heard) {
      // Should the device stop taking samples, the game still goes on.
      const auto latest = now + fromSeconds(audio->secondsBeyondLead() + kStallSeconds);
      for (;;) {
        const double left = audio->secondsBeyondLead();
        liveUntil(std::min(latest, Clock::now() + fromSeconds(left)), false);
        if (left <= 0 || Clock::now() >= latest) return;
      }
    }
#else
    (void)heard;
#endif
    sound_end = std::max(now, sound_end) + fromSeconds(seconds);
    liveUntil(sound_end, false);
  }

  // Puts `samples` on the sound card's timeline; false when there is none or they were dropped.
  bool heard() {
#ifdef SW_TERMINAL_SOUND
    return audio && audio->play(samples);
#else
    return false;
#endif
  }

  std::string program;
  SCREEN* screen = nullptr;
  WINDOW* input = nullptr;
  sigset_t sleep_mask{};
  ColourDepth depth = ColourDepth::Ansi16;
  std::unique_ptr<TerminalPainter> painter;
  std::unique_ptr<HeldStderr> held_stderr;
  TerminalKeys keys;
  std::vector<std::string> made;
  TermPicture picture;
  std::string out;
  Display* display = nullptr;
#ifdef SW_TERMINAL_SOUND
  std::unique_ptr<SdlAudio> audio;
  std::unique_ptr<SquareWave> wave;
#endif
  std::vector<std::int16_t> samples;

  int rows = 0;
  int cols = 0;
  bool repaint = true;
  bool presented = false;
  bool key_arrived = false;
  std::uint64_t presented_change = 0;
  TermCursor presented_cursor;
  Clock::time_point last_present{};
  Clock::time_point sound_end{};
  double paused_total = 0;
};

TerminalBackend::TerminalBackend(std::string_view program) : impl_(std::make_unique<Impl>(program)) {}

TerminalBackend::~TerminalBackend() = default;

void TerminalBackend::attach(Display& display) { impl_->display = &display; }

double TerminalBackend::timeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t whole = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&whole, &local);
  const double fraction = Seconds(now - std::chrono::system_clock::from_time_t(whole)).count();
  double t = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + std::clamp(fraction, 0.0, 0.999999);
  // The time the game stood still on the too-small notice does not count for its timers.
  t = std::fmod(t - impl_->paused_total, 86400.0);
  return t < 0 ? t + 86400.0 : t;
}

void TerminalBackend::idle() {
  Impl& s = *impl_;
  s.key_arrived = false;
  s.pump();
  s.throwIfStopped();
  s.pauseWhileTooSmall();
  s.presentIfDue();
  if (s.key_arrived || s.display->keyQueued()) return;
#ifdef SW_TERMINAL_SOUND
  if (s.audio) s.audio->releaseWhenQuiet();
#endif
  const auto now = Clock::now();
  s.sleepUntil(std::min(now + kTick, s.nextWork(now)));
  s.throwIfStopped();
}

void TerminalBackend::wait(double seconds, bool until_key) {
  Impl& s = *impl_;
  s.throwIfStopped();
#ifdef SW_TERMINAL_SOUND
  // The pace of an animation between its sounds (a spin's clicks) is kept on the sound
  // card's timeline as silence, so the clicks come evenly.
  if (!until_key && s.audio && s.audio->flowing()) {
    s.samples.clear();
    s.wave->silence(seconds, s.samples);
    s.playFor(seconds, s.heard());
    return;
  }
#endif
  s.liveUntil(Clock::now() + fromSeconds(seconds), until_key);
}

void TerminalBackend::tone(double frequency_hz, double duration_ticks) {
  Impl& s = *impl_;
  s.throwIfStopped();
  const double seconds = std::isfinite(duration_ticks) && duration_ticks > 0 ? duration_ticks / kTicksPerSecond : 0;
  s.samples.clear();
#ifdef SW_TERMINAL_SOUND
  if (s.wave) s.wave->tone(frequency_hz, seconds, s.samples);
#else
  (void)frequency_hz;
#endif
  s.playFor(seconds, s.heard());
}

void TerminalBackend::rest(double duration_ticks) { tone(0, duration_ticks); }

void TerminalBackend::click() {
  Impl& s = *impl_;
  s.throwIfStopped();
#ifdef SW_TERMINAL_SOUND
  if (s.audio) {
    // A tick goes on the timeline and the game does not wait for it: the pace after it
    // (the wait of a spin step) does. No frame is sent here, so a step of a spin stays one
    // frame (palette and hub text together).
    s.samples.clear();
    s.wave->click(s.samples);
    s.heard();
  }
#endif
  s.pump();
  s.throwIfStopped();
}

void TerminalBackend::bell() {
  Impl& s = *impl_;
  s.throwIfStopped();
#ifdef SW_TERMINAL_SOUND
  if (s.audio) {
    constexpr double kBellHz = 800;
    constexpr double kBellSeconds = 0.1;
    s.samples.clear();
    s.wave->tone(kBellHz, kBellSeconds, s.samples);
    if (s.heard()) {
      s.playFor(kBellSeconds, true);
      return;
    }
  }
#endif
  s.out.assign(1, '\a');
  s.send();
}

void TerminalBackend::checkpoint() { impl_->throwIfStopped(); }

void TerminalBackend::setVolume(int percent) {
#ifdef SW_TERMINAL_SOUND
  if (impl_->wave) impl_->wave->setVolume(percent);
#else
  (void)percent;
#endif
}

void TerminalBackend::holdUntilKey() {
  Impl& s = *impl_;
  try {
    s.pump(false);  // keys typed ahead do not count: the report must be seen first
    s.key_arrived = false;
    while (!s.key_arrived && g_stop == 0) {
      s.presentIfDue();
      const auto now = Clock::now();
      s.sleepUntil(std::min(now + std::chrono::seconds(1), s.nextWork(now)));
      s.pump(false);
    }
  } catch (const GameStopped&) {
  }
}

}  // namespace sw

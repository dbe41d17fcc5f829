// SPDX-License-Identifier: MIT
// The terminal back end: curses for the terminal's modes and keys, our own output for the
// picture, the sound card through SDL's audio output when there is one.
#include "console/terminal/terminal_backend.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "console/display.h"
#include "console/terminal/terminal_keys.h"
#include "console/terminal/terminal_painter.h"
#include "console/terminal/terminal_palette.h"
#include "console/terminal/terminal_picture.h"
#include "console/terminal/terminal_rescue.h"
#include "console/terminal/terminal_sound_loader.h"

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

volatile std::sig_atomic_t g_stop = 0;     // SIGINT, SIGTERM, SIGHUP, SIGQUIT, or the terminal gone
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

// How long the last of the output may take to leave once the game is ending: a terminal that
// stopped reading must not keep the program from ending.
const auto kLastOutputWait = std::chrono::milliseconds(500);
// How long the terminal has to answer the palette query (every terminal answers its last
// part, the device attributes, at once; this is for one that never does).
const auto kProbeWait = std::chrono::milliseconds(1000);
// Each frame ends with a request for the device attributes; the next frame waits for the
// answer (the terminal has then shown this one), or at most this long and as long as the
// frame takes at 100 bytes a second; a terminal that does not answer by then is not asked
// again.
const auto kAnswerWait = std::chrono::milliseconds(2000);
constexpr double kSlowestLineBytesPerSecond = 100;
// How long the end waits for the answer to the last frame, so that it never reaches the
// shell the terminal goes back to.
const auto kLastAnswerWait = std::chrono::milliseconds(200);
// The key curses gives for the start of an answer to the device attributes request.
constexpr int kAnswerKey = KEY_MAX + 1;

// The terminal's output on a description of its own that never blocks: what cannot be written
// at once waits for room in a sleep that a stop signal ends. (Standard output's own
// description is the shell's too, so its mode stays as it is.) Nothing: standard output's
// blocking writes, which a signal still interrupts.
int openOutput() {
  const char* name = ttyname(STDOUT_FILENO);
  if (name == nullptr) return -1;
  return ::open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// Whether the terminal's colour sequence (terminfo setaf) has a sequence of its own for
// colour 9, the bright red, as the entries of terminals that take 16 colours in 8 do.
bool reachesBrightColours() {
  char name[] = "setaf";
  const char* setaf = tigetstr(name);
  if (setaf == nullptr || setaf == reinterpret_cast<const char*>(-1)) return false;
  const std::string red = tiparm(setaf, 1);
  const std::string bright = tiparm(setaf, 9);
  return bright != red && (bright == "\x1b[91m" || bright.find("38;5;9") != std::string::npos);
}

// Flow control off and the other input handling a full-screen program does itself: Ctrl+S,
// Ctrl+Q, Ctrl+V and Ctrl+O are keys, and nothing the player types stops the output. The
// signal keys (Ctrl+C, Ctrl+Z) stay signals. Curses keeps these modes as its own, so it puts
// them back after a suspend.
void takeRawModes(int fd) {
  termios modes{};
  if (tcgetattr(fd, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
  tcsetattr(fd, TCSANOW, &modes);
  def_prog_mode();
}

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
  Impl(std::string_view program_name, const TerminalOptions& options) : program(program_name) {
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
    takeRawModes(STDIN_FILENO);
    // Keys are read from a pad: reading from it never makes curses redraw its own screen
    // over ours.
    input = newpad(1, 1);
    keypad(input, TRUE);
    char answer_start[] = "\x1b[?";
    define_key(answer_start, kAnswerKey);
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
    depth = chooseColourDepth(colorterm != nullptr ? colorterm : "", rgb > 0, colours, reachesBrightColours());
    out_fd = openOutput();
    const char* codeset = nl_langinfo(CODESET);
    const bool utf8 = codeset != nullptr && (std::string_view(codeset) == "UTF-8" || std::string_view(codeset) == "utf8");
    if (options.palette != TerminalPaletteUse::Off) takePalette(options.palette);
    const bool quarters = options.quarters == TerminalPaletteUse::On ||
                          (options.quarters == TerminalPaletteUse::Auto && utf8 && depth == ColourDepth::OwnPalette);
    cell_shape = quarters ? CellShape::Quarters : CellShape::Halves;
    painter = std::make_unique<TerminalPainter>(depth);
    termios modes{};
    if (tcgetattr(STDOUT_FILENO, &modes) == 0) {
      painter->setBareLineFeed((modes.c_oflag & OPOST) == 0 || (modes.c_oflag & ONLCR) == 0);
    }
    readSize();
    setLeaveSequence();
    held_stderr = std::make_unique<HeldStderr>();
#ifdef SW_TERMINAL_SOUND
    if (soundDevicePlausible() && soundDeviceExists()) {
      audio = std::make_unique<SdlAudio>(program);
      wave = std::make_unique<SquareWave>(SdlAudio::kSampleRateHz);
    }
#endif
  }

  ~Impl() {
    swallowAnswers();
    out.clear();
    painter->finish(out);
    if (palette) palette->restore(out);
    out += "\x1b[H\x1b[2J";
    pending.append(out);
    if (!terminal_gone && !drain(Clock::now() + kLastOutputWait, false)) {
      // The terminal takes no more: what it never took is dropped, so curses' last words and
      // its modes reach it (setting the modes waits for the output to drain).
      tcflush(STDOUT_FILENO, TCOFLUSH);
    }
    pending.clear();
    if (out_fd >= 0) close(out_fd);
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

  // What a rescue sends: the default colours, the terminal's palette, the cursor, the
  // keypad's own mode and the normal screen (curses' sequences for the last two).
  void setLeaveSequence() const {
    std::string leave = "\x1b[0m\x1b[?25h";
    if (palette) leave += palette->restoreSequence();
    for (const char* name : {"rmkx", "rmcup"}) {
      std::string cap(name);
      const char* value = tigetstr(cap.data());
      if (value != nullptr && value != reinterpret_cast<const char*>(-1)) leave += value;
    }
    terminal_rescue::setLeaveSequence(leave);
  }

  // ---- The terminal's palette ----
  // Asks the terminal for its palette; on an answer (or when told to), the picture is drawn
  // in palette colour numbers and the palette set to the game's.
  void takePalette(TerminalPaletteUse use) {
    pending = paletteQuery();
    if (!drain(Clock::now() + kProbeWait, true)) return;
    PaletteReplies replies;
    const auto deadline = Clock::now() + kProbeWait;
    char buf[512];
    while (!replies.done() && g_stop == 0) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) break;
      pollfd fd{STDIN_FILENO, POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
      if ((fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) break;
      const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
      if (n <= 0) break;
      replies.feed(std::string_view(buf, static_cast<std::size_t>(n)));
    }
    // A terminal that answered is asked again after every frame (see presentIfDue).
    paced = replies.done();
    // Keys typed meanwhile go to the game, in their order.
    const std::string typed = replies.others();
    for (auto it = typed.rbegin(); it != typed.rend(); ++it) ungetch(static_cast<unsigned char>(*it));
    const char* term = std::getenv("TERM");
    const bool console = replies.attributes() == "?6" && term != nullptr && std::string_view(term).substr(0, 5) == "linux";
    if (console) {
      palette = std::make_unique<TerminalPalette>(TerminalPalette::Kind::LinuxConsole, replies.entries());
    } else if (replies.answered() || use == TerminalPaletteUse::On) {
      palette = std::make_unique<TerminalPalette>(TerminalPalette::Kind::Osc4, replies.entries());
    } else {
      return;
    }
    depth = ColourDepth::OwnPalette;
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
  // Writes what it can of the pending output without waiting; true when none is left.
  bool writeSome() {
    const int fd = out_fd >= 0 ? out_fd : STDOUT_FILENO;
    while (!pending.empty()) {
      const ssize_t n = ::write(fd, pending.data(), pending.size());
      if (n > 0) {
        pending.erase(0, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return false;
      // The terminal is gone: its output goes nowhere.
      pending.clear();
      terminalGone();
    }
    return true;
  }

  // Writes the pending output, waiting for the terminal to take it until `deadline`, or, when
  // `until_stopped`, until a stop request. True when it was all written.
  bool drain(Clock::time_point deadline, bool until_stopped) {
    while (!writeSome()) {
      if (until_stopped && g_stop != 0) return false;
      const auto now = Clock::now();
      if (now >= deadline) return false;
      pollfd fd{out_fd >= 0 ? out_fd : STDOUT_FILENO, POLLOUT, 0};
      timespec span{};
      timespec* timeout = nullptr;
      if (deadline != Clock::time_point::max()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        span.tv_sec = static_cast<time_t>(left.count() / 1000);
        span.tv_nsec = static_cast<long>((left.count() % 1000) * 1000000);
        timeout = &span;
      }
      if (ppoll(&fd, 1, timeout, &sleep_mask) > 0 && (fd.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
        pending.clear();
        terminalGone();
      }
    }
    return true;
  }

  // Sends `out` as far as the terminal takes it now; the rest goes when it takes more.
  void send() {
    pending.append(out);
    writeSome();
  }

  // The terminal hung up or closed its end, with or without the hang-up signal: the game ends
  // as it does on that signal.
  void terminalGone() {
    terminal_gone = true;
    g_stop = 1;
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

  // The newest picture, when the last one has gone out: on a slow line the frames come as
  // often as it carries them, the steps between skipped.
  // Where the terminal answers, a frame also waits for the answer that says it has shown the
  // one before: on a slow line, whatever holds the output on the way (the pty, an SSH
  // connection), the frames come as often as the terminal shows them.
  void presentIfDue() {
    const auto now = Clock::now();
    if (!changed() || (presented && now < last_present + kFrameInterval)) return;
    if (!pending.empty() && !writeSome()) return;
    if (awaiting > 0) {
      if (now < answer_due) return;
      awaiting = 0;  // no answer: the terminal is not asked to wait for again
      paced = false;
    }
    buildPicture(*display, depth, picture, cell_shape);
    out.clear();
    if (repaint) painter->invalidate();
    if (palette) {
      if (repaint) palette->invalidate();
      palette->show(shownPalette(*display), out);
    }
    painter->paint(picture, cursorNow(), out);
    if (paced) {
      out += "\x1b[c";
      ++awaiting;
      answer_due = now + kAnswerWait + fromSeconds(static_cast<double>(out.size()) / kSlowestLineBytesPerSecond);
    }
    send();
    last_present = now;
    presented = true;
    presented_change = display->changeCount();
    presented_cursor = cursorNow();
    repaint = false;
  }

  Clock::time_point nextWork(Clock::time_point now) const {
    auto next = Clock::time_point::max();
    // A frame waits for the line (the sleep wakes when the terminal takes more).
    if (changed() && pending.empty()) next = std::max(now, awaiting > 0 ? answer_due : last_present + kFrameInterval);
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
      if (takeAnswerPart(kind, value)) continue;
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
    swallowAnswers();
    out.clear();
    painter->finish(out);
    if (palette) palette->restore(out);
    pending.append(out);
    drain(Clock::time_point::max(), true);
    endwin();
    std::signal(SIGTSTP, SIG_DFL);
    std::raise(SIGTSTP);
    installSignal(SIGTSTP, onSuspend);
    refresh();  // curses takes the terminal's modes and screen again
    std::fflush(stdout);
    readSize();
    repaint = true;
  }

  // The terminal's answer to a frame's request ("ESC [ ? digits ; ... c") is no key: true
  // when the input was part of one.
  bool takeAnswerPart(int kind, wint_t value) {
    if (kind == KEY_CODE_YES && value == kAnswerKey) {
      in_answer = true;
      return true;
    }
    if (!in_answer) return false;
    if (kind != KEY_CODE_YES && ((value >= '0' && value <= '9') || value == ';')) return true;
    in_answer = false;
    if (kind != KEY_CODE_YES && value == 'c') {
      if (awaiting > 0) --awaiting;
      return true;
    }
    return false;
  }

  // Waits a moment for the answers still to come and reads them (and any keys) away.
  void swallowAnswers() {
    const auto until = Clock::now() + kLastAnswerWait;
    while (awaiting > 0 && !terminal_gone && g_stop == 0 && Clock::now() < until) {
      if (!pending.empty() && !writeSome()) break;  // the terminal is not reading
      sleepUntil(until);
      wint_t value = 0;
      int kind = 0;
      while (awaiting > 0 && (kind = wget_wch(input, &value)) != ERR) takeAnswerPart(kind, value);
    }
    awaiting = 0;
  }

  // Sleeps until input, a signal or `until`.
  void sleepUntil(Clock::time_point until) {
    if (terminal_gone) return;
    // Also until the terminal takes more of the output that waits.
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {out_fd >= 0 ? out_fd : STDOUT_FILENO, POLLOUT, 0}};
    pollfd& fd = fds[0];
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
    if (ppoll(fds, pending.empty() ? 1 : 2, timeout, &sleep_mask) <= 0) return;
    if (!pending.empty() && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) terminalGone();
    if (!pending.empty() && (fds[1].revents & POLLOUT) != 0) writeSome();
    // A hang-up, or the end of the input (readable with nothing to read): the terminal is gone.
    int waiting = 0;
    if ((fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 ||
        ((fd.revents & POLLIN) != 0 && ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0)) {
      terminalGone();
    }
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
  CellShape cell_shape = CellShape::Halves;
  std::unique_ptr<TerminalPainter> painter;
  std::unique_ptr<TerminalPalette> palette;  // the terminal's own, when the game sets it
  std::unique_ptr<HeldStderr> held_stderr;
  TerminalKeys keys;
  std::vector<std::string> made;
  TermPicture picture;
  std::string out;
  std::string pending;  // output the terminal has not taken yet
  int out_fd = -1;
  bool terminal_gone = false;
  bool paced = false;     // each frame asks for the terminal's answer
  int awaiting = 0;       // answers asked for and not come yet
  bool in_answer = false;
  Clock::time_point answer_due{};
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

TerminalBackend::TerminalBackend(std::string_view program, const TerminalOptions& options)
    : impl_(std::make_unique<Impl>(program, options)) {}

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

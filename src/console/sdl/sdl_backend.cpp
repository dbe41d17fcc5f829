// SPDX-License-Identifier: MIT
// The window back end: its event loop, frame pacing, sound timing and clock.
#include "console/sdl/sdl_backend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include <SDL.h>

#include "console/clock_ticks.h"
#include "console/display.h"
#include "console/picture/picture.h"
#include "console/pictures_folder.h"
#include "console/screen_shape.h"
#include "console/sdl/sdl_keyboard.h"
#include "console/sdl/sdl_screen.h"
#include "console/sdl/sound_record.h"
#include "console/sdl/x11_window.h"
#include "console/sdl_audio/quiet_stderr.h"
#include "console/sdl_audio/sdl_audio.h"
#include "console/sound/square_wave.h"

namespace sw {

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr auto kBlinkHalf = std::chrono::milliseconds(250);
// How long the title tells where a screenshot went.
constexpr auto kTitleNoteTime = std::chrono::seconds(2);
// Beyond this a sleep has no due time at all.
constexpr long long kForeverMs = 24LL * 3600 * 1000;
// How long the window may take to get the keyboard focus before the lock keys are read.
constexpr auto kFocusWait = std::chrono::milliseconds(200);
constexpr double kBellHz = 800;
constexpr double kBellSeconds = 0.1;
// How much longer than its length a sound may take on the sound card before the game stops
// waiting for it.
constexpr double kStallSeconds = 0.5;

Clock::duration fromSeconds(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return Clock::duration::zero();
  return std::chrono::duration_cast<Clock::duration>(Seconds(seconds));
}

struct SdlSession {
  explicit SdlSession(std::string_view program) {
    // A word game waiting for a key should not keep the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The window's own pixel buffer: frames change a few rows at a time and only those are
    // sent, which is cheaper than a texture upload and a full redraw per frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    X11Window::watchErrors();
    int failed = 0;
    {
      const QuietStderr quiet;
      failed = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (failed != 0) {
      throw NoWindow{std::string(program) + ": no display to open a window on (" + SDL_GetError() + ")"};
    }
    // Without X or Wayland SDL may settle for a video driver that shows nothing; a window
    // nobody can see would only hang.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
      SDL_Quit();
      throw NoWindow{std::string(program) + ": no display to open a window on (no X or Wayland display)"};
    }
  }
  ~SdlSession() { SDL_Quit(); }
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
};

}  // namespace

struct SdlBackend::Impl {
  explicit Impl(std::string_view program_name)
      : program(program_name), session(program_name), screen(makeScreen(program_name)), audio(program_name),
        wave(SdlAudio::kSampleRateHz) {
    // The pointer is of no use to the game; its events would only wake the loop.
    for (const Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,
                              SDL_FINGERMOTION, SDL_FINGERDOWN, SDL_FINGERUP}) {
      SDL_EventState(type, SDL_IGNORE);
    }
    SDL_StartTextInput();
    blink_epoch = Clock::now();
  }

  static SdlScreen makeScreen(std::string_view program_name) {
    try {
      return SdlScreen(program_name);
    } catch (const WindowUnavailable& e) {
      throw NoWindow{std::string(program_name) + ": " + e.message};
    }
  }

  // ---- Events ----
  void handle(const SDL_Event& event) {
    if (screen.destroyedBy(event)) closed = true;
    switch (event.type) {
      case SDL_QUIT: closed = true; break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused = true;
        // Anything that may have spoilt or resized the window's contents.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESIZED || event.window.event == SDL_WINDOWEVENT_RESTORED ||
            event.window.event == SDL_WINDOWEVENT_SHOWN) {
          screen.invalidate();
          redraw = true;
        }
        break;
      case SDL_KEYDOWN: act(keyboard.keyDown(event.key, display->keyLocks())); break;
      case SDL_TEXTINPUT: act(keyboard.textInput(event.text.text, display->keyLocks())); break;
      default: break;
    }
  }

  void act(const KeyOutcome& outcome) {
    if (closed) return;
    switch (outcome.action) {
      case KeyAction::None: break;
      case KeyAction::Deliver:
        for (const std::string& key : outcome.keys) display->pressKey(key);
        key_arrived = true;
        break;
      case KeyAction::ToggleFullscreen:
        screen.toggleFullscreen();
        redraw = true;
        break;
      case KeyAction::Screenshot: screenshot(); break;
      case KeyAction::Speech: display->pressSpeechKey(outcome.speech); break;
      case KeyAction::ToggleLock:
        // Only the game's byte changes; the user's keyboard lights are left alone.
        display->setKeyLocks(static_cast<std::uint8_t>(display->keyLocks() ^ outcome.lockBit));
        break;
    }
  }

  // The screen as the player sees it, saved in the player's pictures folder (else the folder
  // the game plays in); where it went is told on standard error and, for two seconds, in
  // the window's title (the screen stays as it is). SW_SCREENSHOT_SIZE=native saves the
  // screen's own pixels instead, as the driver's pictures are.
  void screenshot() {
    std::string error;
    const IndexedPicture picture = renderIndexed(*display, cursorAt(Clock::now()));
    const char* size = std::getenv("SW_SCREENSHOT_SIZE");
    const bool native = size != nullptr && std::string_view(size) == "native";
    const char* home = std::getenv("HOME");
    const std::filesystem::path folder = picturesFolder(home, std::getenv("XDG_CONFIG_HOME"), ".");
    const std::filesystem::path file =
        saveScreenshot(native ? coloured(picture) : pictureAsSeen(picture), program, folder, &error);
    if (file.empty()) {
      std::fprintf(stderr, "%s: screenshot not saved: %s\n", program.c_str(), error.c_str());
      showTitleNote("screenshot not saved");
      return;
    }
    std::error_code ec;
    const std::filesystem::path shown = std::filesystem::absolute(file, ec).lexically_normal();
    std::fprintf(stderr, "%s: screenshot saved as %s\n", program.c_str(), (ec ? file : shown).c_str());
    // The home folder as ~, so the name fits the title bar.
    std::string where = (ec ? file : shown).string();
    if (home != nullptr && home[0] == '/') {
      const std::string prefix = std::filesystem::path(home).lexically_normal().string();
      if (where.size() > prefix.size() && where.starts_with(prefix) && where[prefix.size()] == '/') {
        where = "~" + where.substr(prefix.size());
      }
    }
    showTitleNote("screenshot saved as " + where);
  }

  // ---- The title's note ----
  void showTitleNote(const std::string& note) {
    SDL_SetWindowTitle(screen.window(), (program + " - " + note).c_str());
    title_note_until = Clock::now() + kTitleNoteTime;
  }

  void restoreTitleIfDue(Clock::time_point now) {
    if (title_note_until == Clock::time_point::max() || now < title_note_until) return;
    SDL_SetWindowTitle(screen.window(), program.c_str());
    title_note_until = Clock::time_point::max();
  }

  void drainEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handle(event);
  }

  // Sleeps until an event comes or `until`, then handles every event that came.
  void sleepUntil(Clock::time_point until) {
    const auto left = until - Clock::now();
    if (left <= Clock::duration::zero()) {
      drainEvents();
      return;
    }
    // Rounded up, so the loop never wakes a moment early and polls in a tight circle.
    const auto left_ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    SDL_Event event;
    // Nothing due for a day: the event wait alone.
    const bool forever = left_ms >= kForeverMs;
    const int got = forever ? SDL_WaitEvent(&event)
                            : SDL_WaitEventTimeout(&event, static_cast<int>(std::max<long long>(left_ms, 1)));
    if (got != 0) {
      handle(event);
      drainEvents();
    }
  }

  // ---- Frames ----
  bool blinking() const { return display->mode() == Mode::Text && display->cursorVisible(); }

  CursorLook cursorAt(Clock::time_point now) const {
    CursorLook look;
    look.row = display->cursorRow();
    look.col = display->cursorCol();
    look.shown = blinking() && ((now - blink_epoch) / kBlinkHalf) % 2 == 0;
    return look;
  }

  Clock::time_point nextBlink(Clock::time_point now) const {
    const auto halves = (now - blink_epoch) / kBlinkHalf + 1;
    return blink_epoch + halves * kBlinkHalf;
  }

  bool changed(const CursorLook& cursor) const {
    return redraw || !presented || display->changeCount() != presented_change || cursor.shown != presented_cursor.shown ||
           (cursor.shown && (cursor.row != presented_cursor.row || cursor.col != presented_cursor.col));
  }

  // Presents when something changed, at most once a refresh.
  void presentIfDue() {
    const auto now = Clock::now();
    restoreTitleIfDue(now);
    const CursorLook cursor = cursorAt(now);
    if (!changed(cursor) || (presented && now < last_present + frame_interval)) return;
    const auto before = Clock::now();
    if (outside([&] { return screen.present(*display, cursor); })) {
      last_present = Clock::now();
      present_seconds = Seconds(last_present - before).count();
    }
    if (!presented) afterFirstFrame();
    presented = true;
    presented_change = display->changeCount();
    presented_cursor = cursor;
    redraw = false;
  }

  // What the first picture does not wait for: the window's smallest size, the screen's
  // refresh rate (frames come at most once a refresh), the icon.
  void afterFirstFrame() {
    screen.setMinimumSize();
    frame_interval = std::chrono::duration_cast<Clock::duration>(Seconds(1.0 / std::max(1, screen.refreshRateHz())));
    if (make_icon) {
      screen.setIcon(icon_size, make_icon());
      make_icon = nullptr;
    }
  }

  // The first picture goes out before the events that came with the window are handled
  // (taking the keyboard focus alone asks the X server four questions); later frames follow
  // the events, so they are drawn at the window's new size.
  void presentFirstFrame() {
    if (!presented && !closed) presentIfDue();
  }

  // The next moment a frame may be needed without any event.
  Clock::time_point nextFrameWork(Clock::time_point now) const {
    auto next = title_note_until;
    if (blinking()) next = std::min(next, nextBlink(now));
    if (changed(cursorAt(now))) next = std::min(next, last_present + frame_interval);
    return next;
  }

  // ---- Idling ----
  // The game polled an empty key queue and looks again by `due` at the latest: back at the
  // next event, the next frame (a blink, a change), the audio device's release or `due`,
  // whichever comes first. With nothing due the loop sleeps in the event wait alone.
  void idleUntil(Clock::time_point due) {
    key_arrived = false;
    following = false;
    presentFirstFrame();
    drainEvents();
    throwIfClosed();
    presentIfDue();
    if (key_arrived || display->keyQueued()) return;
    audio.releaseWhenQuiet();
    const auto now = Clock::now();
    sleepUntil(std::min({due, nextFrameWork(now), audio.releaseDue()}));
    throwIfClosed();
  }

  // ---- Waiting points ----
  void throwIfClosed() {
    // A window destroyed from outside ends the game as a close request does.
    if (SdlScreen::destroyed()) closed = true;
    if (closed) throw GameStopped{};
  }

  // Keeps the window live until `deadline` (or a queued key when `until_key`).
  void liveUntil(Clock::time_point deadline, bool until_key) {
    for (;;) {
      presentFirstFrame();
      drainEvents();
      throwIfClosed();
      if (until_key && display->keyQueued()) return;
      presentIfDue();
      const auto now = Clock::now();
      if (now >= deadline) return;
      sleepUntil(std::min(deadline, nextFrameWork(now)));
    }
  }

  // A sound of `seconds` was made: the game goes on when it counts as over. On the sound
  // card's timeline that is when only the lead is left to play, so the next sound follows
  // without a gap; silent, it is when it would have ended.
  void playFor(double seconds, bool heard) {
    const auto now = Clock::now();
    if (!heard) {
      sound_end = std::max(now, sound_end) + fromSeconds(seconds);
      liveUntil(sound_end, false);
      return;
    }
    // Should the device stop taking samples, the game still goes on.
    const auto latest = now + fromSeconds(audio.secondsBeyondLead() + kStallSeconds);
    for (;;) {
      const double left = outside([&] { return audio.secondsBeyondLead(); });
      const auto until = std::min(latest, Clock::now() + fromSeconds(left));
      liveUntil(until, false);
      if (left <= 0 || Clock::now() >= latest) return;
    }
  }

  void play(double seconds) {
    if (record) beforeSound();
    const bool heard = outside([&] { return audio.play(samples); });
    if (record && heard) {
      record->queued(samples);
      following = true;
      fed(Clock::now() + fromSeconds(outside([&] { return audio.secondsBeyondLead(); }) + SdlAudio::kLeadSeconds));
    }
    playFor(seconds, heard);
  }

  // `samples`, a silence of `seconds`, in the rhythm of the sound before it (see
  // SdlAudio::keepSilence); false, with nothing done, when it cannot be.
  bool pauseOnTimeline(double seconds) {
    const bool was_flowing = record && outside([&] { return audio.flowing(); });
    if (!outside([&] { return audio.keepSilence(samples.size()); })) return false;
    if (record) {
      if (!was_flowing && !following) record->fresh();
      record->queued(samples);
      following = true;
      fed(Clock::now() + fromSeconds(outside([&] { return audio.secondsBeyondLead(); }) + SdlAudio::kLeadSeconds));
    }
    playFor(seconds, true);
    return true;
  }

  // ---- The sound record (tests only) ----
  // Calls on the X server or the sound card: with the record on, the time they take beyond
  // the thread's own work (the server or the card's thread waiting for a processor) counts
  // as the machine's.
  template <typename Call>
  std::invoke_result_t<Call> outside(Call call) {
    if (!record) return call();
    const auto start = Clock::now();
    const auto running = ThreadTimes::now().running;
    auto result = call();
    const auto own = std::chrono::duration_cast<Clock::duration>(ThreadTimes::now().running - running);
    blocked += std::max(Clock::duration::zero(), (Clock::now() - start) - own);
    return result;
  }

  // The timeline was fed; unless fed again it runs dry at `dry_due`.
  void fed(Clock::time_point dry_due) {
    timeline_dry_due = dry_due;
    fed_times = ThreadTimes::now();
    fed_blocked = blocked;
  }

  void beforeSound() {
    if (outside([&] { return audio.flowing(); })) return;
    if (following) {
      timelineRanDry();
    } else {
      record->fresh();
    }
  }

  // `meant_seconds`: a pause that was to come first, which the silence counts towards.
  void timelineRanDry(double meant_seconds = 0) {
    const ThreadTimes times = ThreadTimes::now();
    record->late(Seconds(Clock::now() - timeline_dry_due).count() - meant_seconds, Seconds(times.waiting - fed_times.waiting).count(),
                 Seconds(blocked - fed_blocked).count(), Seconds(times.running - fed_times.running).count());
  }

  std::string program;
  SdlSession session;
  SdlScreen screen;
  SdlAudio audio;
  SquareWave wave;
  SdlKeyboard keyboard;
  Display* display = nullptr;
  std::vector<std::int16_t> samples;
  std::unique_ptr<SoundRecord> record = SoundRecord::fromEnvironment(SdlAudio::kSampleRateHz);
  // The last sound counted over and the game went straight on (no key wait since).
  bool following = false;
  Clock::time_point timeline_dry_due{};
  ThreadTimes fed_times;
  Clock::duration blocked{};
  Clock::duration fed_blocked{};

  bool closed = false;
  bool focused = false;
  bool key_arrived = false;
  bool redraw = true;
  bool presented = false;
  std::uint64_t presented_change = 0;
  CursorLook presented_cursor;
  Clock::duration frame_interval{};
  Clock::time_point last_present{};
  Clock::time_point blink_epoch{};
  // When the title's note on a screenshot ends (max: no note shown).
  Clock::time_point title_note_until = Clock::time_point::max();
  Clock::time_point sound_end{};
  double present_seconds = 0;
  int icon_size = 0;  // the icon to set after the first frame, and what makes it
  std::function<std::vector<std::uint8_t>()> make_icon;
};

SdlBackend::SdlBackend(std::string_view program) : impl_(std::make_unique<Impl>(program)) {}

SdlBackend::~SdlBackend() = default;

void SdlBackend::attach(Display& display) { impl_->display = &display; }

double SdlBackend::timeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t whole = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&whole, &local);
  const double fraction = Seconds(now - std::chrono::system_clock::from_time_t(whole)).count();
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  // In whole clock ticks, as the game's own clock counts them.
  return tickedTimeOfDay(seconds + std::clamp(fraction, 0.0, 0.999999));
}

void SdlBackend::idle() { impl_->idleUntil(Clock::time_point::max()); }

void SdlBackend::idleWithin(double seconds) { impl_->idleUntil(Clock::now() + fromSeconds(seconds)); }

void SdlBackend::wait(double seconds, bool until_key) {
  Impl& s = *impl_;
  s.throwIfClosed();
  // The pace of an animation between its sounds (a spin's clicks) is kept on the sound
  // card's timeline as silence, so the clicks come evenly.
  if (!until_key) {
    s.samples.clear();
    s.wave.silence(seconds, s.samples);
    if (s.pauseOnTimeline(seconds)) return;
  }
  const auto deadline = Clock::now() + fromSeconds(seconds);
  if (until_key) {
    s.following = false;
  } else if (s.record && s.following) {
    // The pause was meant to go on the timeline after the sound before it: it is over.
    s.timelineRanDry(seconds);
    s.record->silence(seconds);
    s.fed(deadline);
  }
  s.liveUntil(deadline, until_key);
}

void SdlBackend::tone(double frequency_hz, double duration_ticks) {
  Impl& s = *impl_;
  s.throwIfClosed();
  const double seconds = std::isfinite(duration_ticks) && duration_ticks > 0 ? duration_ticks / kTicksPerSecond : 0;
  s.samples.clear();
  s.wave.tone(frequency_hz, seconds, s.samples);
  if (!SquareWave::audible(frequency_hz) && s.pauseOnTimeline(seconds)) return;
  s.play(seconds);
}

void SdlBackend::rest(double duration_ticks) { tone(0, duration_ticks); }

void SdlBackend::click() {
  Impl& s = *impl_;
  s.throwIfClosed();
  s.samples.clear();
  s.wave.click(s.samples);
  s.play(static_cast<double>(s.samples.size()) / s.wave.sampleRate());
}

void SdlBackend::bell() {
  Impl& s = *impl_;
  s.throwIfClosed();
  s.samples.clear();
  s.wave.tone(kBellHz, kBellSeconds, s.samples);
  s.play(kBellSeconds);
}

void SdlBackend::setWindowIconAfterFirstFrame(int size, std::function<std::vector<std::uint8_t>()> make) {
  impl_->icon_size = size;
  impl_->make_icon = std::move(make);
}

std::uint8_t SdlBackend::realKeyLocks() {
  Impl& s = *impl_;
  X11Window::LockKeys keys;
  // On X the server says at once; elsewhere SDL knows them once the window has the keyboard,
  // which the first picture would otherwise wait for.
  if (!s.screen.lockKeys(keys)) {
    const auto until = Clock::now() + kFocusWait;
    s.drainEvents();
    while (!s.focused && !s.closed && Clock::now() < until) s.sleepUntil(until);
    const SDL_Keymod mods = SDL_GetModState();
    keys.caps = (mods & KMOD_CAPS) != 0;
    keys.num = (mods & KMOD_NUM) != 0;
    keys.scroll = (mods & KMOD_SCROLL) != 0;
  }
  std::uint8_t locks = 0;
  if (keys.caps) locks |= lockbit::CapsLock;
  if (keys.num) locks |= lockbit::NumLock;
  if (keys.scroll) locks |= lockbit::ScrollLock;
  return locks;
}

void SdlBackend::holdUntilKey() {
  Impl& s = *impl_;
  // Keys typed ahead before the report appeared do not count: it must be seen first.
  s.drainEvents();
  s.key_arrived = false;
  s.following = false;
  for (;;) {
    s.presentIfDue();
    const auto now = Clock::now();
    s.sleepUntil(s.nextFrameWork(now));
    if (s.closed || s.key_arrived) return;
  }
}

void SdlBackend::statusNote(std::string_view note) {
  Impl& s = *impl_;
  const std::string title = note.empty() ? s.program : s.program + " - " + std::string(note);
  SDL_SetWindowTitle(s.screen.window(), title.c_str());
}

void SdlBackend::setVolume(int percent) { impl_->wave.setVolume(percent); }

double SdlBackend::lastPresentSeconds() const { return impl_->present_seconds; }
double SdlBackend::lastCopySeconds() const { return impl_->screen.lastCopySeconds(); }

}  // namespace sw

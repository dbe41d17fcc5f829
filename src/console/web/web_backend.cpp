// SPDX-License-Identifier: MIT
// The web page's back end: its waits, frames, sound timeline and clock.
#include "console/web/web_backend.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <emscripten.h>

#include "console/cp437.h"
#include "console/display.h"
#include "console/keys.h"
#include "console/screen_shape.h"

// ---- The page side (web/page.js keeps the `SwPage` object these reach) ----

// Copies up to `capacity` pending page keys, two ints each (kind, value); returns how many.
EM_JS(int, sw_page_take_keys, (int* out, int capacity), {
  return SwPage.takeKeys(HEAP32, out >> 2, capacity);
});

// Sleeps until a page key arrives or `ms` have passed.
EM_ASYNC_JS(void, sw_page_wait, (double ms), {
  await SwPage.waitForKey(ms);
});

// Draws a picture of RGBA bytes into the canvas.
EM_JS(void, sw_page_present, (const std::uint8_t* rgba, int width, int height), {
  SwPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

// Queues 16-bit samples on the page's sound timeline (dropped while the page is silent).
EM_JS(void, sw_page_sound, (const std::int16_t* samples, int count, int rate_hz), {
  SwPage.sound(HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate_hz);
});

// The game waits for a key with an empty queue; `current`: the canvas shows the screen as it
// stands (the page's tests wait for this before they look).
EM_JS(void, sw_page_idle, (int current), { SwPage.idle(current); });

EM_JS(double, sw_page_time_of_day, (), {
  const now = new Date();
  return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() + now.getMilliseconds() / 1000;
});

namespace sw {

namespace {

constexpr double kBlinkHalfMs = 250;
constexpr double kTickMs = 1000.0 / kTicksPerSecond;
constexpr double kFrameMs = 1000.0 / 60;
constexpr double kBellHz = 800;
constexpr double kBellSeconds = 0.1;
constexpr int kSampleRateHz = 44100;
constexpr double kSecondsPerDay = 86400;
constexpr int kKeysPerTake = 64;

double nowMs() { return emscripten_get_now(); }

bool isSmallLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7); }
bool isCapitalLetter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }

// The game's case rule: with its Caps Lock on letters are capitals unless Shift is held,
// with it off the other way round, whatever case the browser typed.
char32_t gameCase(char32_t code_point, bool caps_lock_on, bool shift_held) {
  const bool capital = caps_lock_on != shift_held;
  char32_t wanted = code_point;
  if (capital && isSmallLetter(code_point)) wanted = code_point - 0x20;
  if (!capital && isCapitalLetter(code_point)) wanted = code_point + 0x20;
  // Some accented letters exist in code page 437 in one case only; keep the one it has.
  return unicodeToCp437(wanted) >= 0 ? wanted : code_point;
}

// The keypad keys 0 to 9 and the point: a digit with Num Lock on, a cursor key with it off.
constexpr std::array<std::uint8_t, 11> kKeypadScan = {
    scan::Ins, scan::End, scan::Down, scan::PgDn, scan::Left, 0, scan::Right, scan::Home, scan::Up, scan::PgUp,
    scan::Del};

}  // namespace

std::vector<std::string> webKeys(WebKeyKind kind, int value, std::uint8_t locks) {
  switch (kind) {
    case WebKeyKind::Ordinary:
      if (value < 1 || value > 255) return {};
      return {ordinaryKey(static_cast<std::uint8_t>(value))};
    case WebKeyKind::Extended:
      if (value < 1 || value > 255) return {};
      return {extendedKey(static_cast<std::uint8_t>(value))};
    case WebKeyKind::TypedPlain:
    case WebKeyKind::TypedShift: {
      if (value < 0) return {};
      const bool caps = (locks & lockbit::CapsLock) != 0;
      const int code = unicodeToCp437(gameCase(static_cast<char32_t>(value), caps, kind == WebKeyKind::TypedShift));
      // Code 0 stands for "no key" on the game's side; control characters come as keys.
      if (code < 32 || code == 127) return {};
      return {ordinaryKey(static_cast<std::uint8_t>(code))};
    }
    case WebKeyKind::Keypad: {
      if (value < 0 || value > 10) return {};
      if ((locks & lockbit::NumLock) != 0) return {ordinaryKey(value == 10 ? '.' : static_cast<std::uint8_t>('0' + value))};
      const std::uint8_t scan_code = kKeypadScan[static_cast<std::size_t>(value)];
      if (scan_code == 0) return {};
      return {extendedKey(scan_code)};
    }
    case WebKeyKind::ToggleLock:
    case WebKeyKind::Speech: break;
  }
  return {};
}

WebBackend::WebBackend(std::optional<double> fixed_start)
    : fixed_clock_s_(fixed_start), wave_(kSampleRateHz), key_buffer_(2 * kKeysPerTake) {
  blink_epoch_ms_ = nowMs();
}

double WebBackend::timeOfDay() {
  if (fixed_clock_s_) return *fixed_clock_s_;
  return std::clamp(sw_page_time_of_day(), 0.0, kSecondsPerDay - 1e-6);
}

bool WebBackend::takeKeys() {
  bool arrived = false;
  for (;;) {
    const int count = sw_page_take_keys(key_buffer_.data(), kKeysPerTake);
    for (int i = 0; i < count; ++i) {
      const auto kind = static_cast<WebKeyKind>(key_buffer_[2 * i]);
      const int value = key_buffer_[2 * i + 1];
      if (kind == WebKeyKind::ToggleLock) {
        // Only the game's byte changes; the keyboard's own lights are left alone.
        display_->setKeyLocks(static_cast<std::uint8_t>(display_->keyLocks() ^ (value & 0xFF)));
        continue;
      }
      if (kind == WebKeyKind::Speech) {
        if (value >= 0 && value <= static_cast<int>(SpeechRequest::Toggle)) {
          display_->pressSpeechKey(static_cast<SpeechRequest>(value));
          arrived = true;
        }
        continue;
      }
      for (const std::string& key : webKeys(kind, value, display_->keyLocks())) {
        display_->pressKey(key);
        arrived = true;
      }
    }
    if (count < kKeysPerTake) return arrived;
  }
}

CursorLook WebBackend::cursorAt(double now_ms) const {
  CursorLook look;
  look.row = display_->cursorRow();
  look.col = display_->cursorCol();
  const bool blinking = display_->mode() == Mode::Text && display_->cursorVisible();
  look.shown = blinking && static_cast<long long>((now_ms - blink_epoch_ms_) / kBlinkHalfMs) % 2 == 0;
  return look;
}

bool WebBackend::changed(const CursorLook& cursor) const {
  return !presented_ || display_->changeCount() != presented_change_ || cursor.shown != presented_cursor_.shown ||
         (cursor.shown && (cursor.row != presented_cursor_.row || cursor.col != presented_cursor_.col));
}

void WebBackend::present(const CursorLook& cursor, double now_ms) {
  int width = 0;
  int height = 0;
  pictureSize(*display_, width, height);
  picture_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  renderPicture(*display_, cursor, picture_.data(), width);
  // 0xAARRGGBB to the canvas's byte order R, G, B, A (a little-endian 0xAABBGGRR).
  for (std::uint32_t& px : picture_) {
    px = (px & 0xFF00FF00U) | ((px >> 16) & 0xFFU) | ((px & 0xFFU) << 16);
  }
  sw_page_present(reinterpret_cast<const std::uint8_t*>(picture_.data()), width, height);
  presented_ = true;
  presented_change_ = display_->changeCount();
  presented_cursor_ = cursor;
  last_present_ms_ = now_ms;
}

void WebBackend::presentIfDue() {
  const double now = nowMs();
  const CursorLook cursor = cursorAt(now);
  if (!changed(cursor) || (presented_ && now < last_present_ms_ + kFrameMs)) return;
  present(cursor, now);
}

void WebBackend::presentNow() {
  if (display_ != nullptr) present(cursorAt(nowMs()), nowMs());
}

double WebBackend::nextFrameWork(double now_ms) const {
  double next = INFINITY;
  if (display_->mode() == Mode::Text && display_->cursorVisible()) {
    next = blink_epoch_ms_ + (std::floor((now_ms - blink_epoch_ms_) / kBlinkHalfMs) + 1) * kBlinkHalfMs;
  }
  if (changed(cursorAt(now_ms))) next = std::min(next, last_present_ms_ + kFrameMs);
  return next;
}

void WebBackend::idle() {
  const bool arrived = takeKeys();
  presentIfDue();
  if (arrived || display_->keyQueued()) return;
  const double now = nowMs();
  sw_page_idle(presented_ && presented_change_ == display_->changeCount() ? 1 : 0);
  // Back at the next key, frame or clock tick, whichever comes first.
  sw_page_wait(std::max(0.0, std::min(now + kTickMs, nextFrameWork(now)) - now));
  takeKeys();
}

void WebBackend::liveUntil(double deadline_ms, bool until_key) {
  for (;;) {
    takeKeys();
    if (until_key && display_->keyQueued()) return;
    presentIfDue();
    const double now = nowMs();
    if (now >= deadline_ms) return;
    sw_page_wait(std::min(deadline_ms, nextFrameWork(now)) - now);
  }
}

void WebBackend::wait(double seconds, bool until_key) {
  const double ms = std::isfinite(seconds) && seconds > 0 ? seconds * 1000 : 0;
  if (!fixed_clock_s_) {
    liveUntil(nowMs() + ms, until_key);
    return;
  }
  // The driver's rule: a pause ended by a key queued at its start takes no time.
  if (until_key && display_->keyQueued()) return;
  liveUntil(nowMs() + ms, until_key);
  *fixed_clock_s_ = std::fmod(*fixed_clock_s_ + ms / 1000, kSecondsPerDay);
}

void WebBackend::sound() {
  sw_page_sound(samples_.data(), static_cast<int>(samples_.size()), wave_.sampleRate());
}

// A sound of `seconds` was queued: it starts when the earlier ones end, and the game goes on
// when it has ended.
void WebBackend::playFor(double seconds) {
  const double now = nowMs();
  sound_end_ms_ = std::max(now, sound_end_ms_) + seconds * 1000;
  liveUntil(sound_end_ms_, false);
  if (fixed_clock_s_) *fixed_clock_s_ = std::fmod(*fixed_clock_s_ + seconds, kSecondsPerDay);
}

void WebBackend::tone(double frequency_hz, double duration_ticks) {
  const double seconds = std::isfinite(duration_ticks) && duration_ticks > 0 ? duration_ticks / kTicksPerSecond : 0;
  samples_.clear();
  wave_.tone(frequency_hz, seconds, samples_);
  sound();
  playFor(seconds);
}

void WebBackend::rest(double duration_ticks) { tone(0, duration_ticks); }

void WebBackend::click() {
  samples_.clear();
  wave_.click(samples_);
  sound();
  // The driver's clock does not move for a click.
  const double seconds = static_cast<double>(samples_.size()) / wave_.sampleRate();
  sound_end_ms_ = std::max(nowMs(), sound_end_ms_) + seconds * 1000;
  liveUntil(sound_end_ms_, false);
}

void WebBackend::bell() {
  samples_.clear();
  wave_.tone(kBellHz, kBellSeconds, samples_);
  sound();
  sound_end_ms_ = std::max(nowMs(), sound_end_ms_) + kBellSeconds * 1000;
  liveUntil(sound_end_ms_, false);
}

}  // namespace sw

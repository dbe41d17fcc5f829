// SPDX-License-Identifier: MIT
// The keyboard with its key events and lock-key byte, sound, the clock and random numbers.
#include <bit>

#include "console/display.h"

namespace sw {
namespace {

std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

// ---- Keyboard ----

std::string Display::readKey() { return readKeyIdling(std::nullopt); }

std::string Display::readKeyWithin(double seconds) { return readKeyIdling(seconds); }

std::string Display::readKeyIdling(std::optional<double> within_seconds) {
  backend_.checkpoint();
  if (runKeyEvent()) return "";
  if (queue_.empty()) {
    sayPrintedLine();  // what the player is asked stands complete
    // The back end may deliver keys while idle.
    if (within_seconds) {
      backend_.idleWithin(*within_seconds);
    } else {
      backend_.idle();
    }
    if (runKeyEvent()) return "";
  }
  if (queue_.empty()) return "";  // nothing, or only reading keys, which have been answered
  std::string key = std::move(queue_.front().key);
  queue_.pop_front();
  return key;
}

std::string Display::waitKey() {
  for (;;) {
    std::string key = readKey();
    if (!key.empty()) return key;
  }
}

void Display::onKey(KeyEvent event, std::function<void()> action) {
  actions_[static_cast<std::size_t>(event)] = std::move(action);
}

void Display::armKey(KeyEvent event) { armed_[static_cast<std::size_t>(event)] = true; }
void Display::disarmKey(KeyEvent event) { armed_[static_cast<std::size_t>(event)] = false; }
bool Display::armed(KeyEvent event) const { return armed_[static_cast<std::size_t>(event)]; }

void Display::pressKey(const std::string& key) {
  if (key.empty()) return;
  std::optional<KeyEvent> event = keyEventOf(key);
  if (event && !armed(*event)) event.reset();  // an ordinary key, and it stays one
  queue_.push_back(QueuedKey{key, event, std::nullopt});
}

void Display::pressSpeechKey(SpeechRequest request) {
  queue_.push_back(QueuedKey{"", std::nullopt, request});
}

bool Display::keyQueued() const {
  for (const QueuedKey& queued : queue_) {
    if (!queued.reading) return true;
  }
  return false;
}

bool Display::runKeyEvent() {
  while (!queue_.empty() && (queue_.front().event || queue_.front().reading)) {
    if (const std::optional<SpeechRequest> reading = queue_.front().reading) {
      queue_.pop_front();
      requestSpeech(*reading);  // the game's step goes on as it was
      continue;
    }
    const KeyEvent event = *queue_.front().event;
    queue_.pop_front();
    // Disarmed since it was pressed (an earlier action disarmed it): dropped.
    if (!armed(event)) continue;
    const auto& action = actions_[static_cast<std::size_t>(event)];
    if (action) action();
    return true;
  }
  return false;
}

// ---- Lock keys ----

void Display::saveKeyLocks() { saved_locks_ = locks_; }
void Display::setKeyLocks(std::uint8_t byte) { locks_ = byte; }
void Display::restoreKeyLocks() { locks_ = saved_locks_; }

// ---- Sound ----

void Display::tone(double frequency_hz, double duration_ticks) {
  backend_.tone(frequency_hz, duration_ticks);
  runKeyEvent();
}

void Display::rest(double duration_ticks) {
  backend_.rest(duration_ticks);
  runKeyEvent();
}
void Display::click() { backend_.click(); }
void Display::bell() { backend_.bell(); }

// ---- Time and random numbers ----

double Display::seconds() { return backend_.timeOfDay(); }

void Display::pause(int whole_seconds) {
  runKeyEvent();
  if (keyQueued()) return;
  backend_.wait(static_cast<double>(whole_seconds), true);
  runKeyEvent();
}

void Display::pace(double seconds) { backend_.wait(seconds, false); }

// Our own generator, so a seed gives the same numbers on every machine.
double Display::random() {
  backend_.checkpoint();
  const std::uint64_t bits = splitmix64(rng_state_) >> 11;  // 53 bits
  return static_cast<double>(bits) * 0x1.0p-53;
}

void Display::seedRandom(double seed) {
  std::uint64_t state = std::bit_cast<std::uint64_t>(seed);
  rng_state_ = splitmix64(state);
}

}  // namespace sw

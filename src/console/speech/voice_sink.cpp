// The speech thread of the window programs.
#include "console/speech/voice_sink.h"

#include <chrono>
#include <cstdio>

namespace sw {
namespace {
// After this long without a message the sound device is let go.
constexpr std::chrono::seconds kQuietSpell{3};
}  // namespace

VoiceSink::VoiceSink(std::string program, SoundOut* out) : program_(std::move(program)), out_(out) {}

VoiceSink::~VoiceSink() {
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
    queue_.clear();
    stop_ = true;
    if (speaking_ != nullptr) speaking_->wake();
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void VoiceSink::say(SpeechKind kind, const std::string& utf8) {
  {
    const std::lock_guard lock(mutex_);
    if (quit_) return;
    queue_.push(kind, utf8);
    // The thread starts with the first message, so a program that never speaks has none.
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  cv_.notify_all();
}

void VoiceSink::hush() {
  const std::lock_guard lock(mutex_);
  queue_.clear();
  ++hushes_;
  stop_ = true;
  if (speaking_ != nullptr) speaking_->wake();
}

std::unique_ptr<Voice> VoiceSink::openVoice() {
  if (auto voice = openSpeechDispatcher(program_, &speechd_why_)) return voice;
  std::string espeak_why = "not used";
  if (out_ != nullptr) {
    if (auto voice = openEspeak(*out_, &espeak_why)) return voice;
  }
  std::fprintf(stderr, "%s: no voice (speech-dispatcher: %s; eSpeak NG: %s); playing silent\n", program_.c_str(),
               speechd_why_.c_str(), espeak_why.c_str());
  return nullptr;
}

void VoiceSink::run() {
  std::unique_ptr<Voice> voice;
  bool opened = false;
  bool released = true;
  std::unique_lock lock(mutex_);
  for (;;) {
    // A quiet spell lets the sound device go; after that the thread sleeps until a message.
    if (released) {
      cv_.wait(lock, [this] { return quit_ || !queue_.empty(); });
    } else if (!cv_.wait_for(lock, kQuietSpell, [this] { return quit_ || !queue_.empty(); })) {
      lock.unlock();
      if (out_ != nullptr) out_->release();
      lock.lock();
      released = true;
      continue;
    }
    if (quit_) break;
    const auto message = queue_.pop();
    const std::uint64_t hushes = hushes_;
    lock.unlock();
    if (!opened) {
      voice = openVoice();
      opened = true;
    }
    lock.lock();
    if (!voice || !message || hushes != hushes_ || quit_) continue;  // silent, or hushed meanwhile
    stop_ = false;
    speaking_ = voice.get();
    released = false;
    lock.unlock();
    std::string why;
    const bool spoke = voice->speak(message->text, stop_, &why);
    lock.lock();
    speaking_ = nullptr;
    if (!spoke) {
      if (speechd_why_.empty()) {
        std::fprintf(stderr, "%s: no voice (%s); playing silent\n", program_.c_str(), why.c_str());
      } else {
        std::fprintf(stderr, "%s: no voice (speech-dispatcher: %s; %s); playing silent\n", program_.c_str(),
                     speechd_why_.c_str(), why.c_str());
      }
      lock.unlock();
      voice.reset();
      lock.lock();
    }
  }
}

}  // namespace sw

// SPDX-License-Identifier: MIT
// The speech thread of the window programs.
#include "console/speech/voice_sink.h"

#include <chrono>
#include <cstdio>

namespace sw {
namespace {
// After this long without a message the sound device is let go.
constexpr std::chrono::seconds kQuietSpell{3};
}  // namespace

VoiceOpener serviceOrEspeak(std::string program, SoundOut* out) {
  return [program = std::move(program), out](std::string* notes) -> std::unique_ptr<Voice> {
    std::string service_why;
    if (auto voice = openSpeechDispatcher(program, &service_why)) return voice;
    *notes = "speech-dispatcher: " + service_why;
    std::string espeak_why = "not used";
    if (out != nullptr) {
      if (auto voice = openEspeak(*out, &espeak_why)) return voice;
    }
    *notes += "; eSpeak NG: " + espeak_why;
    return nullptr;
  };
}

VoiceSink::VoiceSink(std::string program, VoiceOpener opener)
    : program_(std::move(program)), opener_(std::move(opener)) {}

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

void VoiceSink::screenCleared() {
  const std::lock_guard lock(mutex_);
  queue_.drop(SpeechKind::ScreenLine);
}

void VoiceSink::warnSilent(const std::string& why) const {
  std::fprintf(stderr, "%s: no voice (%s); playing silent\n", program_.c_str(), why.c_str());
}

void VoiceSink::run() {
  std::unique_ptr<Voice> voice;
  std::string notes;
  bool opened = false;
  bool released = true;
  std::unique_lock lock(mutex_);
  for (;;) {
    // A quiet spell lets the sound device go; after that the thread sleeps until a message.
    if (released) {
      cv_.wait(lock, [this] { return quit_ || !queue_.empty(); });
    } else if (!cv_.wait_for(lock, kQuietSpell, [this] { return quit_ || !queue_.empty(); })) {
      lock.unlock();
      if (voice) voice->release();
      lock.lock();
      released = true;
      continue;
    }
    if (quit_) break;
    const auto message = queue_.pop();
    const std::uint64_t hushes = hushes_;
    lock.unlock();
    if (!opened) {
      voice = opener_(&notes);
      if (!voice) warnSilent(notes);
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
      warnSilent(notes.empty() ? why : notes + "; " + why);
      lock.unlock();
      voice.reset();
      lock.lock();
    }
  }
}

}  // namespace sw

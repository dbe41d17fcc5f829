#pragma once
// SPDX-License-Identifier: MIT
// A voice that speaks one message at a time on the speech thread, and the sound output the
// eSpeak NG voice plays its samples through.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

class Voice {
 public:
  virtual ~Voice() = default;
  // Speaks `utf8` and returns when it has been spoken, or soon after `stop` is set and wake()
  // called. False when the voice cannot speak at all; *why says why in a few words.
  virtual bool speak(const std::string& utf8, const std::atomic<bool>& stop, std::string* why) = 0;
  // From any thread, after setting the `stop` of the message being spoken.
  virtual void wake() = 0;
  // After a quiet spell: lets a sound device go until the next message.
  virtual void release() {}
};

class SoundOut {
 public:
  virtual ~SoundOut() = default;
  // Plays 16-bit mono samples and returns when they have played, or soon after `stop` is set
  // and wake() called. False when there is no device to play on (*why says why).
  virtual bool play(const std::vector<std::int16_t>& samples, int rate_hz, const std::atomic<bool>& stop,
                    std::string* why) = 0;
  virtual void wake() = 0;
  // Lets the device go after a quiet spell; the next play opens it again.
  virtual void release() {}
};

// The player's own speech service (speech-dispatcher), when one is running; nothing and *why
// otherwise. One connection a process.
std::unique_ptr<Voice> openSpeechDispatcher(std::string_view client, std::string* why);

// eSpeak NG, rendering each message into memory and playing it through `out`; nothing and
// *why when it cannot start (no voice data).
std::unique_ptr<Voice> openEspeak(SoundOut& out, std::string* why);

// One message rendered by eSpeak NG into memory. False and *why when eSpeak NG cannot start
// or the rendering stopped because `stop` was set.
struct RenderedSpeech {
  std::vector<std::int16_t> samples;
  int rateHz = 0;
};
bool renderWithEspeak(const std::string& utf8, RenderedSpeech& out, const std::atomic<bool>* stop, std::string* why);

}  // namespace sw

#pragma once
// SPDX-License-Identifier: MIT
// The window programs' spoken play: messages wait in a queue and a thread of its own speaks
// them, one at a time, through the player's speech service or else eSpeak NG, so the game's
// own timing never changes. When neither can speak, one warning line, and play goes on silent.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "console/speech.h"
#include "console/speech/voice.h"

namespace sw {

// Opens the voice on the speech thread. *notes says which voices were passed over and why
// ("speech-dispatcher: not running"); with no voice at all it is the whole reason.
using VoiceOpener = std::function<std::unique_ptr<Voice>(std::string* notes)>;

// The player's speech service if one is running, else eSpeak NG playing through `out`
// (null: not used).
VoiceOpener serviceOrEspeak(std::string program, SoundOut* out);

class VoiceSink : public SpeechSink {
 public:
  // `program` names the warning line. The voice is opened with the first message.
  VoiceSink(std::string program, VoiceOpener opener);
  ~VoiceSink() override;
  VoiceSink(const VoiceSink&) = delete;
  VoiceSink& operator=(const VoiceSink&) = delete;

  void say(SpeechKind kind, const std::string& utf8) override;
  void hush() override;
  void screenCleared() override;

 private:
  void run();
  void warnSilent(const std::string& why) const;

  std::string program_;
  VoiceOpener opener_;
  std::mutex mutex_;
  std::condition_variable cv_;
  SpeechQueue queue_;
  std::uint64_t hushes_ = 0;     // grows with every hush; a message from before one is dropped
  Voice* speaking_ = nullptr;   // the voice while it speaks, for hush to wake
  std::atomic<bool> stop_{false};
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace sw

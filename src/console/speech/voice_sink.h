#pragma once
// The window programs' spoken play: messages wait in a queue and a thread of its own speaks
// them, one at a time, through the player's speech service or else eSpeak NG, so the game's
// own timing never changes. When neither can speak, one warning line, and play goes on silent.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "console/speech.h"
#include "console/speech/voice.h"

namespace sw {

class VoiceSink : public SpeechSink {
 public:
  // `program` names the warning line and the speech client; `out` is where eSpeak NG plays
  // (null: eSpeak NG is not used). The voice is opened with the first message.
  VoiceSink(std::string program, SoundOut* out);
  ~VoiceSink() override;
  VoiceSink(const VoiceSink&) = delete;
  VoiceSink& operator=(const VoiceSink&) = delete;

  void say(SpeechKind kind, const std::string& utf8) override;
  void hush() override;

 private:
  void run();
  std::unique_ptr<Voice> openVoice();

  std::string program_;
  std::string speechd_why_;  // why the speech service is not used, for the warning line
  SoundOut* out_;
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

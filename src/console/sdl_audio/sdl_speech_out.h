#pragma once
// SPDX-License-Identifier: MIT
// The sound card side of eSpeak NG's voice: a device of its own beside the tones', opened by
// the speech thread when a message is to be played and let go after a quiet spell.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "console/speech/voice.h"

namespace sw {

class SdlSpeechOut : public SoundOut {
 public:
  SdlSpeechOut() = default;
  ~SdlSpeechOut() override;
  SdlSpeechOut(const SdlSpeechOut&) = delete;
  SdlSpeechOut& operator=(const SdlSpeechOut&) = delete;

  bool play(const std::vector<std::int16_t>& samples, int rate_hz, const std::atomic<bool>& stop,
            std::string* why) override;
  void wake() override;
  void release() override;

 private:
  bool open(int rate_hz, std::string* why);

  std::mutex mutex_;
  std::condition_variable cv_;
  std::uint32_t device_ = 0;
  int device_rate_hz_ = 0;
  bool subsystem_ = false;
};

}  // namespace sw

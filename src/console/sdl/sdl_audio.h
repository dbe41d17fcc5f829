#pragma once
// The sound card side of the tone generator: samples are queued to the audio device and
// play while the game goes on presenting and taking keys. The device is opened at the first
// sound and let go after a quiet spell, so a game waiting at a prompt keeps no audio
// thread busy. Without a device the game runs silent.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

namespace sw {

class SdlAudio {
 public:
  static constexpr int kSampleRateHz = 44100;
  static constexpr std::chrono::seconds kQuietSpell{3};

  explicit SdlAudio(std::string_view program);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Queues samples to play after those already queued. The first time no device can be
  // opened, one warning line names `program`; from then on sounds are dropped.
  void queue(const std::vector<std::int16_t>& samples);
  // Closes the device once it has played everything and been quiet for kQuietSpell.
  void releaseWhenQuiet();
  // When releaseWhenQuiet() next has work: the end of the quiet spell while a device is open
  // (soon, while samples are still queued), never without one.
  std::chrono::steady_clock::time_point releaseDue() const;

 private:
  bool openDevice();
  void closeDevice();

  std::string program_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  bool unavailable_ = false;
  std::chrono::steady_clock::time_point last_sound_{};
};

}  // namespace sw

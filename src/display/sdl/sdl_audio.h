#pragma once
// The sound card side of the tone generator: samples are queued to the audio device and
// play while the game goes on presenting and taking keys. Without a device it stays silent.

#include <cstdint>
#include <string_view>
#include <vector>

#include <SDL.h>

namespace sw {

class SdlAudio {
 public:
  // Opens the default output; on failure prints one warning line naming `program`.
  explicit SdlAudio(std::string_view program);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool open() const { return device_ != 0; }
  int sampleRate() const { return sample_rate_hz_; }
  // Queues samples to play after those already queued (dropped when there is no device).
  void queue(const std::vector<std::int16_t>& samples);

 private:
  SDL_AudioDeviceID device_ = 0;
  int sample_rate_hz_ = 44100;
};

}  // namespace sw

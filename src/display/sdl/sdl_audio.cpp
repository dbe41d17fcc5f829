// The audio device of the tone generator.
#include "display/sdl/sdl_audio.h"

#include <cstdio>
#include <string>

namespace sw {
namespace {
constexpr int kWantedRateHz = 44100;
// Small enough that a tone starts promptly, large enough not to starve.
constexpr Uint16 kBufferSamples = 512;
}  // namespace

SdlAudio::SdlAudio(std::string_view program) {
  const std::string name(program);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "%s: no sound (%s); playing silent\n", name.c_str(), SDL_GetError());
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kWantedRateHz;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = nullptr;  // samples are queued
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    std::fprintf(stderr, "%s: no sound (%s); playing silent\n", name.c_str(), SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  sample_rate_hz_ = have.freq > 0 ? have.freq : kWantedRateHz;
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::queue(const std::vector<std::int16_t>& samples) {
  if (device_ == 0 || samples.empty()) return;
  if (SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(std::int16_t))) != 0) {
    // A device that went away mid-run: carry on silent rather than stop the game.
    std::fprintf(stderr, "sound stopped (%s); playing silent\n", SDL_GetError());
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
}

}  // namespace sw

// The audio device of the tone generator.
#include "console/sdl/sdl_audio.h"

#include <cstdio>

#include "console/sdl/quiet_stderr.h"
#include "console/sdl/sdl_audio_lock.h"

namespace sw {
namespace {
// Small enough that a tone starts promptly, large enough not to starve.
constexpr Uint16 kBufferSamples = 512;
}  // namespace

SdlAudio::SdlAudio(std::string_view program) : program_(program) {}

SdlAudio::~SdlAudio() {
  closeDevice();
  const std::lock_guard lock(sdlAudioDeviceLock());
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::openDevice() {
  if (device_ != 0) return true;
  if (unavailable_) return false;
  // The sound libraries complain on their own while probing; one line of ours says it all.
  std::string why;
  {
    const std::lock_guard lock(sdlAudioDeviceLock());
    const QuietStderr quiet;
    if (!subsystem_) subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (subsystem_) {
      SDL_AudioSpec want{};
      want.freq = kSampleRateHz;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = kBufferSamples;
      want.callback = nullptr;  // samples are queued
      // No changes allowed: SDL converts to whatever the device takes.
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    }
    if (device_ == 0) why = SDL_GetError();
  }
  if (device_ == 0) {
    unavailable_ = true;
    std::fprintf(stderr, "%s: no sound (%s); playing silent\n", program_.c_str(), why.c_str());
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::closeDevice() {
  if (device_ == 0) return;
  const std::lock_guard lock(sdlAudioDeviceLock());
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void SdlAudio::queue(const std::vector<std::int16_t>& samples) {
  if (samples.empty() || !openDevice()) return;
  last_sound_ = std::chrono::steady_clock::now();
  if (SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(std::int16_t))) != 0) {
    // A device that went away mid-run: carry on silent rather than stop the game.
    std::fprintf(stderr, "%s: sound stopped (%s); playing silent\n", program_.c_str(), SDL_GetError());
    closeDevice();
    unavailable_ = true;
  }
}

void SdlAudio::releaseWhenQuiet() {
  if (device_ == 0 || SDL_GetQueuedAudioSize(device_) > 0) return;
  if (std::chrono::steady_clock::now() - last_sound_ >= kQuietSpell) closeDevice();
}

}  // namespace sw

// SPDX-License-Identifier: MIT
// The audio device of spoken play.
#include "console/sdl_audio/sdl_speech_out.h"

#include <chrono>

#include <SDL.h>

#include "console/sdl_audio/quiet_stderr.h"
#include "console/sdl_audio/sdl_audio_lock.h"

namespace sw {
namespace {

// SDL keeps data of its own for each thread that calls it (its error text), and lets it go by
// itself only for the threads it made. The speech thread is ours: when it ends, so does that.
struct SdlThreadData {
  bool used = false;
  SdlThreadData() = default;
  SdlThreadData(const SdlThreadData&) = delete;
  SdlThreadData& operator=(const SdlThreadData&) = delete;
  ~SdlThreadData() {
    if (used) SDL_TLSCleanup();
  }
};
thread_local SdlThreadData t_sdl_thread;

}  // namespace

SdlSpeechOut::~SdlSpeechOut() {
  release();
  const std::lock_guard lock(sdlAudioDeviceLock());
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSpeechOut::open(int rate_hz, std::string* why) {
  if (device_ != 0 && device_rate_hz_ == rate_hz) return true;
  release();
  t_sdl_thread.used = true;
  const std::lock_guard lock(sdlAudioDeviceLock());
  const QuietStderr quiet;  // the sound libraries complain on their own while probing
  if (!subsystem_) subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (subsystem_) {
    SDL_AudioSpec want{};
    want.freq = rate_hz;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = nullptr;  // samples are queued
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  }
  if (device_ == 0) {
    *why = std::string("no sound (") + SDL_GetError() + ")";
    return false;
  }
  device_rate_hz_ = rate_hz;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

bool SdlSpeechOut::play(const std::vector<std::int16_t>& samples, int rate_hz, const std::atomic<bool>& stop,
                        std::string* why) {
  if (samples.empty() || rate_hz <= 0) return true;
  if (!open(rate_hz, why)) return false;
  const auto bytes_per_second = static_cast<double>(rate_hz) * sizeof(std::int16_t);
  SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
  std::unique_lock lock(mutex_);
  // Sleeps until what is queued should have played, then checks again for what is left.
  for (;;) {
    const Uint32 left = SDL_GetQueuedAudioSize(device_);
    if (left == 0) break;
    const auto due = std::chrono::steady_clock::now() + std::chrono::duration<double>(left / bytes_per_second);
    if (cv_.wait_until(lock, due, [&stop] { return stop.load(); })) {
      SDL_ClearQueuedAudio(device_);
      break;
    }
  }
  return true;
}

void SdlSpeechOut::wake() {
  { const std::lock_guard lock(mutex_); }
  cv_.notify_all();
}

void SdlSpeechOut::release() {
  if (device_ == 0) return;
  const std::lock_guard lock(sdlAudioDeviceLock());
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

}  // namespace sw

// SPDX-License-Identifier: MIT
// The audio device of the tone generator and its timeline of samples.
#include "console/sdl_audio/sdl_audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <SDL.h>

#include "console/sdl_audio/quiet_stderr.h"
#include "console/sdl_audio/sdl_audio_lock.h"

namespace sw {
namespace {
// Small enough that the lead stays short, large enough not to starve.
constexpr Uint16 kBufferSamples = 512;
const auto kLeadSamples = static_cast<std::size_t>(std::lround(SdlAudio::kLeadSeconds * SdlAudio::kSampleRateHz));

// Holds the device lock for a scope: the audio thread is not inside fill() meanwhile.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
    if (device_ != 0) SDL_LockAudioDevice(device_);
  }
  ~DeviceLock() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};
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
      want.callback = &SdlAudio::fill;
      want.userdata = this;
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
  timeline_.clear();
  read_ = 0;
  dry_ = true;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::closeDevice() {
  if (device_ == 0) return;
  const std::lock_guard lock(sdlAudioDeviceLock());
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

// The audio thread: hands the device the next samples of the timeline, silence past its end.
void SdlAudio::fill(void* self, std::uint8_t* stream, int bytes) {
  auto& audio = *static_cast<SdlAudio*>(self);
  const std::size_t wanted = static_cast<std::size_t>(std::max(0, bytes)) / sizeof(std::int16_t);
  const std::size_t given = std::min(wanted, audio.pendingLocked());
  if (given > 0) std::memcpy(stream, audio.timeline_.data() + audio.read_, given * sizeof(std::int16_t));
  if (given < wanted) {
    std::memset(stream + given * sizeof(std::int16_t), 0, (wanted - given) * sizeof(std::int16_t));
    audio.dry_ = true;
  }
  audio.read_ += given;
}

bool SdlAudio::play(const std::vector<std::int16_t>& samples) {
  if (!openDevice()) return false;
  if (samples.empty()) return true;
  last_sound_ = std::chrono::steady_clock::now();
  const DeviceLock lock(device_);
  // What was played goes, so the timeline holds only what is still to come.
  if (read_ > 0) {
    timeline_.erase(timeline_.begin(), timeline_.begin() + static_cast<std::ptrdiff_t>(read_));
    read_ = 0;
  }
  if (dry_) {
    // Nothing was playing: the lead of silence first, so the sound after this one can still
    // be added in time to follow it without a gap.
    timeline_.assign(kLeadSamples, 0);
    dry_ = false;
  }
  timeline_.insert(timeline_.end(), samples.begin(), samples.end());
  return true;
}

bool SdlAudio::flowing() {
  if (device_ == 0) return false;
  const DeviceLock lock(device_);
  return !dry_;
}

double SdlAudio::secondsBeyondLead() {
  if (device_ == 0) return 0;
  std::size_t pending = 0;
  {
    const DeviceLock lock(device_);
    pending = pendingLocked();
  }
  return (static_cast<double>(pending) - static_cast<double>(kLeadSamples)) / kSampleRateHz;
}

void SdlAudio::releaseWhenQuiet() {
  if (device_ == 0) return;
  {
    const DeviceLock lock(device_);
    if (!dry_) return;
  }
  if (std::chrono::steady_clock::now() - last_sound_ >= kQuietSpell) closeDevice();
}

std::chrono::steady_clock::time_point SdlAudio::releaseDue() const {
  using Clock = std::chrono::steady_clock;
  if (device_ == 0) return Clock::time_point::max();
  // Still playing: looked at again after about one buffer.
  if (SDL_GetQueuedAudioSize(device_) > 0) return Clock::now() + std::chrono::milliseconds(50);
  return last_sound_ + kQuietSpell;
}

}  // namespace sw

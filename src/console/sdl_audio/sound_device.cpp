// SPDX-License-Identifier: MIT
#include "console/sdl_audio/sound_device.h"

#include <cstring>

#include <SDL.h>

#include "console/sdl_audio/quiet_stderr.h"
#include "console/sdl_audio/sdl_audio.h"

namespace sw {

bool soundDeviceExists() {
  const QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  const char* driver = SDL_GetCurrentAudioDriver();
  bool ok = driver != nullptr && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "disk") != 0;
  if (ok) {
    SDL_AudioSpec want{};
    want.freq = SdlAudio::kSampleRateHz;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    ok = device != 0;
    if (device != 0) SDL_CloseAudioDevice(device);
  }
  // SDL counts these starts, so audio already in use elsewhere in the program stays up.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return ok;
}

}  // namespace sw
